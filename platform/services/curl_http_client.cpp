/*
 * Runs HTTP requests on one worker thread and hands each result back through the main-thread
 * queue. Send checks a request on the caller's thread; an accepted one passes through the
 * mutex-guarded incoming list to Run, which starts it on curl's multi handle and keeps it in
 * active until Finish turns curl's result into a response. Refused, failed, cancelled and
 * successful requests alike end in Complete, which posts the callback. Ownership travels along
 * this path as a unique_ptr. Shutdown sets stopping, wakes the worker and joins it before the
 * multi handle is freed.
 */
#include "platform/services/curl_http_client.h"

#include "platform/engine/log.h"
#include "platform/services/url_policy.h"

#include <curl/curl.h>

#include <exception>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace services {
namespace {

// libcurl wants its global setup done before other calls; the once_flag keeps it to a single run
// even when several clients are built, from whatever thread.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Holds everything one request needs from Send to Complete. It lives on the heap and just its
// unique_ptr moves, so its address stays fixed; curl keeps raw pointers to the struct, error_text,
// the request body and the header list while the transfer runs.
struct Transfer {
    HttpRequest request;
    HttpClient::Completion done;
    HttpResponse response;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char error_text[CURL_ERROR_SIZE] = {};
    bool too_large = false;
    std::size_t max_body_bytes = 0;

    // The easy handle goes first because it still refers to the header list, which curl does not
    // copy. Freeing a null list is allowed, so a request without headers needs no check.
    ~Transfer() {
        if (easy != nullptr) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

// Called by curl on the worker thread for each piece of the body. With a limit of 1000 and 900
// bytes held, a piece of 100 still fits, while one of 200 makes 1100 and stops the transfer.
// too_large lets Finish tell this stop from other write errors.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer->response.body.size() + bytes > transfer->max_body_bytes) {
        transfer->too_large = true;
        return 0;  // makes curl stop with CURLE_WRITE_ERROR
    }
    transfer->response.body.append(data, bytes);
    return bytes;
}

}  // namespace

struct CurlHttpClient::Impl {
    HttpOptions options;
    engine::MainThreadQueue& queue;
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> incoming;  // guarded by mutex
    bool stopping = false;                            // guarded by mutex
    std::list<std::unique_ptr<Transfer>> active;      // worker thread only
    std::thread worker;

    // The thread starts last because Run uses multi at once.
    Impl(HttpOptions o, engine::MainThreadQueue& q) : options(o), queue(q) {
        GlobalInit();
        multi = curl_multi_init();
        worker = std::thread([this] { Run(); });
    }

    // The worker must be joined before the multi handle is cleaned up: on its way out Run still
    // removes the active transfers from that handle.
    ~Impl() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        curl_multi_wakeup(multi);
        worker.join();
        curl_multi_cleanup(multi);
    }

    // A push empties the local pointer, so a pointer that is still set after the lock means the
    // client is stopping. That transfer completes as cancelled here, on the caller's thread and
    // outside the mutex.
    void Add(std::unique_ptr<Transfer> transfer) {
        {
            std::lock_guard lock(mutex);
            if (!stopping) {
                incoming.push_back(std::move(transfer));
            }
        }
        if (transfer) {
            Fail(*transfer, "cancelled");
            Complete(std::move(transfer));
            return;
        }
        curl_multi_wakeup(multi);
    }

    void Run() {
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> batch;
            bool stop;
            {
                // The list and the flag are read under one lock, so a stop seen here means nothing
                // can be queued afterwards. The last batch is still started, which puts it in
                // active, where the loop after the break cancels it.
                std::lock_guard lock(mutex);
                batch.swap(incoming);
                stop = stopping;
            }
            for (auto& transfer : batch) Start(std::move(transfer));
            if (stop) break;

            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                // The result is passed by value because curl's message is no longer valid once
                // Finish removes the handle.
                Finish(message->easy_handle, message->data.result);
            }
            // Sleeps for up to a second, but returns early on socket activity or a wakeup. A
            // wakeup sent just before the call still ends it, so a new request or a stop does not
            // wait out the second.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        for (auto& transfer : active) {
            curl_multi_remove_handle(multi, transfer->easy);
            Fail(*transfer, "cancelled");
            Complete(std::move(transfer));
        }
        active.clear();
    }

    // Worker thread only, since it touches multi and active. A transfer joins active once curl has
    // accepted its handle; on the two earlier failures it completes right away and is destroyed.
    void Start(std::unique_ptr<Transfer> transfer) {
        CURL* easy = curl_easy_init();
        if (easy == nullptr) {
            Fail(*transfer, "could not start a transfer");
            Complete(std::move(transfer));
            return;
        }
        transfer->easy = easy;
        transfer->max_body_bytes = options.max_body_bytes;
        const HttpRequest& request = transfer->request;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error_text);
        // Keeps curl from using signals for timeouts, which would be unsuitable in a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
        // A proxy from the environment must never see traffic meant for this machine.
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.total_timeout.count()));
        // This limit works from the size the server announces; WriteBody counts the bytes that
        // really arrive, so a response of unannounced length is limited too.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_body_bytes));
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "mixmerge/1");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        if (request.method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // curl keeps this pointer without copying the body, so request.body must stay
            // unchanged until the transfer ends. The size is passed separately, which lets the
            // body contain zero bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            if (!request.content_type.empty()) {
                transfer->headers =
                    curl_slist_append(transfer->headers, ("Content-Type: " + request.content_type).c_str());
            }
            // Without this curl waits a second for a "100 Continue" on larger bodies.
            transfer->headers = curl_slist_append(transfer->headers, "Expect:");
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        }
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            Fail(*transfer, "could not start a transfer");
            Complete(std::move(transfer));
            return;
        }
        active.push_back(std::move(transfer));
    }

    // Takes the transfer out of active and off the multi handle before anything else, because an
    // easy handle must leave the multi handle before Transfer's destructor cleans it up.
    void Finish(CURL* easy, CURLcode result) {
        auto found = active.begin();
        while (found != active.end() && (*found)->easy != easy) ++found;
        if (found == active.end()) return;
        std::unique_ptr<Transfer> transfer = std::move(*found);
        active.erase(found);
        curl_multi_remove_handle(multi, easy);

        HttpResponse& response = transfer->response;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
        // CURLE_OK means just that the exchange worked: a 204 is a success, while a 404 becomes
        // the error "HTTP 404".
        if (result == CURLE_OK) {
            if (response.status >= 200 && response.status < 300) {
                response.ok = true;
            } else {
                Fail(*transfer, "HTTP " + std::to_string(response.status));
            }
        } else if (transfer->too_large || result == CURLE_FILESIZE_EXCEEDED) {
            Fail(*transfer,
                 "the response is larger than " + std::to_string(options.max_body_bytes) + " bytes");
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            Fail(*transfer, "timed out (" + std::string(transfer->error_text) + ")");
        } else {
            const std::string detail =
                transfer->error_text[0] != '\0' ? transfer->error_text : curl_easy_strerror(result);
            Fail(*transfer, result == CURLE_COULDNT_CONNECT || result == CURLE_COULDNT_RESOLVE_HOST
                                ? "no connection (" + detail + ")"
                                : detail);
        }
        // Runs on the worker thread, for failed responses too, so slow work here delays the other
        // transfers. An exception derived from std::exception turns the response into a failure
        // instead of ending the thread. Requests refused, cancelled or never started skip this
        // step.
        if (transfer->request.on_worker) {
            try {
                transfer->request.on_worker(response);
            } catch (const std::exception& error) {
                Fail(*transfer, std::string("processing the response failed: ") + error.what());
            }
        }
        Complete(std::move(transfer));
    }

    // The status is left alone, so a caller can still read 404 after the body has been dropped.
    static void Fail(Transfer& transfer, std::string why) {
        transfer.response.ok = false;
        transfer.response.body.clear();
        transfer.response.error = std::move(why);
    }

    // Runs on the worker or on the thread that called Send or Add. The callback and the response
    // are moved into the posted job, so the transfer and its curl handle can be freed here without
    // waiting for the job.
    void Complete(std::unique_ptr<Transfer> transfer) {
        HttpResponse& response = transfer->response;
        if (!response.ok) {
            engine::Log::Error("HTTP " + transfer->request.method + " " + transfer->request.url +
                               " failed: " + response.error);
        }
        queue.Post([done = std::move(transfer->done), response = std::move(response)]() mutable {
            if (done) done(std::move(response));
        });
    }
};

CurlHttpClient::CurlHttpClient(HttpOptions options, engine::MainThreadQueue& queue)
    : impl_(std::make_unique<Impl>(options, queue)) {}

CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::Send(HttpRequest request, Completion done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->done = std::move(done);
    std::string why;
    if (transfer->request.method != "GET" && transfer->request.method != "POST") {
        why = "unsupported method";
    } else if (!IsAllowedUrl(transfer->request.url, &why)) {
        why = "refused: " + why;
    }
    // A refused request reports through the queue like any other, so callers have one path for
    // results.
    if (!why.empty()) {
        Impl::Fail(*transfer, std::move(why));
        impl_->Complete(std::move(transfer));
        return;
    }
    impl_->Add(std::move(transfer));
}

}  // namespace services
