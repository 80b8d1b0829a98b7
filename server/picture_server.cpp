#include "server/picture_server.h"

#include "platform/engine/log.h"
#include "platform/services/bounded_json.h"
#include "platform/services/png_codec.h"
#include "content/content_dir.h"
#include "server/gated_http_server.h"
#include "server/mix_composer.h"
#include "server/pair_data.h"
#include "server/vector_art.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <unordered_map>
#include <vector>

namespace services {
namespace {

std::string NormaliseRoot(std::string root) {
    if (root.empty() || root.front() != '/') root.insert(root.begin(), '/');
    if (root.back() != '/') root.push_back('/');
    return root;
}

constexpr std::size_t kMaxBody = 4 * 1024 * 1024;
constexpr int kPictureSize = 533;  // what the game's new-emoji popup shows, pixel for pixel

// Answers with `status` and ends the connection once the answer is out. Used for requests the
// server could not read (a garbage request line, an address too long, a body too large): what
// follows on that connection cannot be trusted to start a request, and keeping it open would
// leave a client that reads to the end waiting for the idle timeout. A content provider that
// reports failure after writing the whole body is the library's one way to drop a connection.
void AnswerAndClose(httplib::Response& response, int status, const std::string& text) {
    response.status = status;
    response.set_header("Connection", "close");
    response.set_content_provider(text.size(), "text/plain",
                                  [text](std::size_t, std::size_t, httplib::DataSink& sink) {
                                      sink.write(text.data(), text.size());
                                      return false;
                                  });
}

std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

}  // namespace

struct PictureServer::Impl {
    PictureServerOptions options;
    PairData pairs;
    std::string config_document;

    VectorArt art;
    MixComposer composer{art};

    std::mutex cache_mutex;
    std::unordered_map<std::string, std::shared_ptr<const std::string>> cache;

    std::mutex collect_mutex;

    // Holds slow clients without a worker each (gated_http_server.h).
    GatedHttpServer http;
    std::thread thread;
    int port = 0;

    static GateLimits Limits(const PictureServerOptions& options) {
        GateLimits limits;
        limits.request_deadline = options.request_deadline;
        limits.max_body_bytes = kMaxBody;
        return limits;
    }

    explicit Impl(PictureServerOptions o)
        : options(std::move(o)),
          pairs(PairData::Load(options.pairs_file)),
          art(VectorArt::Load(options.vectors_file.empty()
                                  ? std::filesystem::path(content::ContentPath("emoji/vectors.json"))
                                  : options.vectors_file)),
          http(Limits(options)) {
        options.root = NormaliseRoot(options.root);
        config_document = DefaultConfigDocument();
        if (!options.config_file.empty()) {
            const auto text = ReadText(options.config_file);
            std::string why;
            const auto parsed = text ? ParseOutsideJson(*text, &why) : nlohmann::json();
            if (text && parsed.is_object()) {
                config_document = parsed.dump();
            } else {
                engine::Log::Error("Server: " + options.config_file.string() + " is not a JSON object" +
                                   (why.empty() ? "" : " (" + why + ")") +
                                   "; serving the built-in configuration");
            }
        }
        Route();
    }

    // nullptr: not a listed picture. An empty string: listed but there is no drawing for it.
    // `keep` puts a rendered picture in the cache for the requests to come.
    std::shared_ptr<const std::string> Picture(std::string_view file_name, bool keep = true) {
        const auto parsed = ParsePictureFileName(file_name);
        if (!parsed || !pairs.Has(parsed->first, parsed->second)) return nullptr;
        // The canonical name, so variants such as "u01f600" share one cache entry.
        const std::string key = PictureFileName(parsed->first, parsed->second);
        {
            std::lock_guard lock(cache_mutex);
            auto found = cache.find(key);
            if (found != cache.end()) return found->second;
        }
        // Composing, drawing and encoding share nothing but the composer's palette cache:
        // requests for different pictures run side by side.
        std::string png;
        if (const auto image = composer.DrawMix(parsed->first, parsed->second, kPictureSize)) {
            const auto bytes = EncodePng(*image);
            png.assign(bytes.begin(), bytes.end());
        }
        if (png.empty()) {
            engine::Log::Error("Server: there is no drawing for " + key);
            return std::make_shared<const std::string>();
        }
        auto shared = std::make_shared<const std::string>(std::move(png));
        if (!keep || options.cache_entries == 0) return shared;
        std::lock_guard lock(cache_mutex);
        if (cache.size() >= options.cache_entries) cache.erase(cache.begin());
        cache.emplace(key, shared);
        return shared;
    }

    void Route() {
        // httplib's default also sets SO_REUSEPORT, which lets a second server bind the same
        // port silently; a forgotten server from an earlier run must make Start fail instead.
        http.set_socket_options([](socket_t socket) {
            int yes = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        });
        // An answer goes out as two writes (head, then body); without this the body of every
        // answer on a kept-alive connection waits for the client's delayed acknowledgement.
        http.set_tcp_nodelay(true);
        http.set_payload_max_length(kMaxBody);
        // A body announced as too large is refused before the library would read (and drop) it
        // byte by byte until its read timeout.
        http.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
            const std::string length = request.get_header_value("Content-Length");
            if (length.empty()) return httplib::Server::HandlerResponse::Unhandled;
            std::size_t value = 0;
            const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), value);
            const bool number = end == length.data() + length.size() &&
                                (error == std::errc() || error == std::errc::result_out_of_range);
            if (number && error == std::errc() && value <= kMaxBody)
                return httplib::Server::HandlerResponse::Unhandled;
            if (number) {
                AnswerAndClose(response, 413, "the body is too large\n");
            } else {
                AnswerAndClose(response, 400, "the body's length is not a number\n");
            }
            return httplib::Server::HandlerResponse::Handled;
        });
        // Answers the library makes itself, for requests it could not read; every route of ours that
        // refuses a request says why in the body.
        http.set_error_handler(
            httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
                const int status = response.status;
                if ((status != 400 && status != 413 && status != 414) || !response.body.empty())
                    return httplib::Server::HandlerResponse::Unhandled;
                AnswerAndClose(response, status,
                               status == 414   ? "the address is too long\n"
                               : status == 413 ? "the body is too large\n"
                                               : "not an HTTP request\n");
                return httplib::Server::HandlerResponse::Handled;
            }));
        http.Get("/config", [this](const httplib::Request&, httplib::Response& response) {
            response.set_header("Cache-Control", "no-cache");
            // With the charset named the library does not compress it for each request: brotli
            // took 0.8 s of a worker for a 2 MB document, and the document never changes.
            response.set_content(config_document, "application/json; charset=utf-8");
        });
        http.Post("/collect", [this](const httplib::Request& request, httplib::Response& response) {
            std::string why;
            const auto batch = ParseOutsideJson(request.body, &why);
            if (batch.is_discarded()) {
                response.status = 400;
                response.set_content("the body is " + why + "\n", "text/plain");
                return;
            }
            std::lock_guard lock(collect_mutex);
            std::ofstream file(options.collect_file, std::ios::app | std::ios::binary);
            file << batch.dump() << '\n';
            file.flush();
            if (!file) {
                engine::Log::Error("Server: cannot append to " + options.collect_file.string());
                response.status = 500;
                return;
            }
            response.status = 204;
        });
        http.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string& path = request.path;
            const std::string& root = options.root;
            if (path.size() <= root.size() || path.compare(0, root.size(), root) != 0) {
                response.status = 404;
                return;
            }
            const auto png = Picture(std::string_view(path).substr(root.size()));
            if (png == nullptr) {
                response.status = 404;
                response.set_content("no such picture\n", "text/plain");
            } else if (png->empty()) {
                response.status = 500;
                response.set_content("cannot draw this picture\n", "text/plain");
            } else {
                // A picture never changes, so clients and CDNs may keep it for good.
                response.set_header("Cache-Control", "public, max-age=31536000, immutable");
                response.set_content(*png, "image/png");
            }
        });
    }
};

PictureServer::PictureServer(PictureServerOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

PictureServer::~PictureServer() {
    Stop();
}

bool PictureServer::Start() {
    Impl& impl = *impl_;
    if (impl.thread.joinable()) return true;
    if (impl.options.port == 0) {
        impl.port = impl.http.bind_to_any_port(impl.options.host);
    } else {
        impl.port = impl.http.bind_to_port(impl.options.host, impl.options.port) ? impl.options.port : -1;
    }
    if (impl.port <= 0) {
        engine::Log::Error("Server: cannot listen on " + impl.options.host + ":" +
                           std::to_string(impl.options.port));
        return false;
    }
    impl.thread = std::thread([&impl] { impl.http.listen_after_bind(); });
    while (!impl.http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine::Log::Info("Server: listening on " + RootUrl() + " with " + std::to_string(impl.pairs.Size()) +
                      " pairs");
    return true;
}

void PictureServer::Stop() {
    if (!impl_->thread.joinable()) return;
    impl_->http.stop();
    impl_->thread.join();
    impl_->http.StopGate();
}

int PictureServer::Port() const {
    return impl_->port;
}

std::string PictureServer::RootUrl() const {
    const std::string& host = impl_->options.host;
    const std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return "http://" + shown + ":" + std::to_string(impl_->port) + impl_->options.root;
}

std::optional<std::string> PictureServer::Picture(std::string_view file_name) {
    const auto png = impl_->Picture(file_name);
    if (png == nullptr || png->empty()) return std::nullopt;
    return *png;
}

int PictureServer::RenderAll(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        engine::Log::Error("Server: cannot create " + folder.string() + ": " + error.message());
        return -1;
    }
    // Names come from parsed code points only, so they cannot point outside the folder.
    std::vector<std::string> names;
    names.reserve(impl_->pairs.Size());
    for (const auto& [left, right] : impl_->pairs.Pairs()) names.push_back(PictureFileName(left, right));

    // Thousands of pairs take minutes on one core; the pictures are independent.
    std::atomic<std::size_t> next{0};
    std::atomic<int> written{0};
    auto work = [&] {
        for (std::size_t i = next++; i < names.size(); i = next++) {
            // Not cached: each picture is wanted once, and the cache would hold hundreds of MB.
            const auto png = impl_->Picture(names[i], /*keep=*/false);
            if (png == nullptr || png->empty()) continue;
            std::ofstream file(folder / names[i], std::ios::binary | std::ios::trunc);
            file.write(png->data(), static_cast<std::streamsize>(png->size()));
            if (!file) {
                engine::Log::Error("Server: cannot write " + (folder / names[i]).string());
                continue;
            }
            ++written;
        }
    };
    const unsigned helpers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u) - 1;
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < helpers; ++t) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
    engine::Log::Info("Server: rendered " + std::to_string(written.load()) + " pictures into " +
                      folder.string());
    return written.load();
}

std::size_t PictureServer::PairCount() const {
    return impl_->pairs.Size();
}

std::string PictureServer::DefaultConfigDocument() {
    // Remote parameter names as the configuration client asks for them (the loop time's
    // remote name differs from its stored one). Ad-unit ids are build settings, not served.
    //
    // The pacing is what an operator of a casual game ships, not the game's built-in fallbacks
    // (15 s between interstitials, 30 s between app-open ads, a collapsible banner every 30 s):
    // about one interstitial in four minutes of play, an app-open ad only after a real break
    // (a minute away, at most one in five minutes), and the collapsible banner once a minute. In
    // twelve minutes of play across both modes that is at most six full-screen ads, hints
    // included (tests/ads/ad_pacing_play_test.cpp). An operator changes them here, or serves a
    // file of their own with --config.
    nlohmann::ordered_json document = {
        {"open_ad_on_off", true},
        {"offline_play_on_off", true},
        {"inter_ad_on_off", true},
        {"collapsible_ad_on_off", true},
        {"little_mode_on_off", true},
        {"emoji_mode_on_off", true},
        {"inter_ad_capping_time", 240},
        {"open_ad_capping_time", 300},
        {"ads_inters_loop", 30},
        {"time_pause_to_show_AOA", 60},
        {"level_show_rate", 2},
        {"time_refresh_banner", 60},
        {"time_auto_close_collap_banner", 6},
    };
    return document.dump(2);
}

}  // namespace services
