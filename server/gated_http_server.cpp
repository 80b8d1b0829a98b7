/*
 * Puts a gate between the HTTP library's accept loop and its request handling, so that a client
 * that sends slowly holds a socket and some memory but no worker. process_and_close_socket hands
 * accepted sockets to the Gate, whose single thread polls them and collects their bytes. Examine
 * decides when a request is whole; Decide posts it to the light or heavy pool, where ServeOne lets
 * the library read it from memory and answer on the socket. A kept-alive connection returns
 * through Adopt. One stage at a time works on a connection, so its fields need no lock.
 */
#include "server/gated_http_server.h"

#include "platform/engine/log.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace services {
namespace {

using Clock = std::chrono::steady_clock;

// One client connection and what it has sent that was not served yet.
struct Connection {
    // Takes over the socket: the destructor closes it, so dropping the last shared_ptr is how the
    // gate ends a connection. Copying is ruled out because two owners would close the same
    // descriptor twice.
    explicit Connection(int socket) : fd(socket) {}
    ~Connection() {
        if (fd >= 0) ::close(fd);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int fd;
    std::string buffer;
    std::size_t head_scanned = 0;  // where the search for the head's end goes on
    // This time and the next drive the deadlines: while no request has begun, the idle timeout
    // counts from waiting_since; once request_started is set, the request deadline counts from
    // there. The clock is steady, so a change of the system time moves neither.
    Clock::time_point waiting_since = Clock::now();
    std::optional<Clock::time_point> request_started;  // the first byte of the request
    bool continue_sent = false;
    std::size_t served = 0;
};

// What the gate makes of a connection's bytes so far.
struct Verdict {
    // NeedMore leaves the connection waiting; Whole is a complete request; HandOver is input that
    // is malformed, too large or cut short, passed on for the library to answer, after which the
    // connection closes.
    enum Kind { NeedMore, Whole, HandOver } kind = NeedMore;
    std::string request;    // the bytes the library reads (Whole, HandOver)
    std::size_t used = 0;   // bytes of the buffer they took
    bool heavy = false;
    bool send_continue = false;  // the client waits for "100 Continue" before its body
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// A request line of the form "METHOD target HTTP/1.x": anything else is handed to the library at
// once, which answers 400 without waiting for a head that may never end.
bool LooksLikeRequestLine(std::string_view line) {
    // "GET / HTTP/1.1" passes: the first space is at 3, the last at 5. "GET HTTP/1.1" has a single
    // space, so both searches find the same one and it fails; "get / HTTP/1.1" fails on the
    // lower-case method.
    line = Trim(line);
    const std::size_t method_end = line.find(' ');
    if (method_end == 0 || method_end == std::string_view::npos) return false;
    for (std::size_t i = 0; i < method_end; ++i)
        if (!std::isupper(static_cast<unsigned char>(line[i]))) return false;
    const std::size_t version = line.rfind(' ');
    return version > method_end && line.substr(version + 1).rfind("HTTP/1.", 0) == 0;
}

// The end of the head (just past its empty line) in `buffer`, searching from `from`; npos while
// it has not come. Lines may end in CRLF or LF, as the library reads them.
std::size_t HeadEnd(std::string_view buffer, std::size_t from) {
    for (std::size_t i = from; i < buffer.size(); ++i) {
        if (buffer[i] != '\n') continue;
        if (i + 1 < buffer.size() && buffer[i + 1] == '\n') return i + 2;
        if (i + 2 < buffer.size() && buffer[i + 1] == '\r' && buffer[i + 2] == '\n') return i + 3;
    }
    return std::string_view::npos;
}

// The length of a chunked body starting at `body`: its size when whole, 0 while more must come,
// nullopt when it is malformed or longer than `limit`.
std::optional<std::size_t> ChunkedLength(std::string_view body, std::size_t limit, bool& whole) {
    // For "3\r\nabc\r\n0\r\n\r\n" the data starts at 3, the next size line at 8, the trailers at
    // 11, and the result is 13. Callers must look at `whole`, since 0 only means that bytes are
    // missing. Each call scans from the start again.
    whole = false;
    std::size_t pos = 0;
    std::size_t data = 0;
    for (;;) {
        const std::size_t line_end = body.find('\n', pos);
        if (line_end == std::string_view::npos) return body.size() - pos > 64 ? std::nullopt : std::optional(0);
        std::string_view size_text = Trim(body.substr(pos, line_end - pos));
        size_text = size_text.substr(0, size_text.find(';'));
        std::size_t size = 0;
        const auto [end, error] = std::from_chars(size_text.data(), size_text.data() + size_text.size(), size, 16);
        if (size_text.empty() || error != std::errc() || end != size_text.data() + size_text.size())
            return std::nullopt;
        // The size is tested alone first, so that a huge value never reaches the sum, where it
        // could wrap round to a small one.
        if (size > limit || data + size > limit) return std::nullopt;
        data += size;
        pos = line_end + 1;
        if (size == 0) {
            // Trailers, up to an empty line.
            for (;;) {
                const std::size_t trailer_end = body.find('\n', pos);
                if (trailer_end == std::string_view::npos) return 0;
                const bool empty = Trim(body.substr(pos, trailer_end - pos)).empty();
                pos = trailer_end + 1;
                if (empty) {
                    whole = true;
                    return pos;
                }
                if (pos > limit) return std::nullopt;
            }
        }
        if (body.size() < pos + size + 1) return 0;
        pos += size;
        if (body[pos] == '\r') ++pos;
        if (pos >= body.size()) return 0;
        if (body[pos] != '\n') return std::nullopt;
        ++pos;
    }
}

// Judges the buffered bytes without removing any; Decide erases `used` bytes afterwards. `at_end`
// says that no more bytes will come, so a request still incomplete is handed over at once instead
// of waiting for its deadline.
Verdict Examine(Connection& connection, const GateLimits& limits, bool at_end) {
    Verdict verdict;
    const std::string_view buffer = connection.buffer;
    auto hand_over = [&](std::size_t bytes) {
        verdict.kind = Verdict::HandOver;
        verdict.request.assign(buffer.substr(0, bytes));
        // The whole buffer counts as used: the connection closes after a refused request, so
        // nothing behind it is read as a next one.
        verdict.used = buffer.size();
        return verdict;
    };
    const std::size_t head_end = HeadEnd(buffer, connection.head_scanned);
    if (head_end == std::string_view::npos) {
        // The end mark is up to three bytes long, so the last two are searched again. If the
        // buffer is 10 bytes and ends in "\n\r", the search goes on at 8 and finds the mark once
        // the final "\n" arrives.
        connection.head_scanned = buffer.size() < 2 ? 0 : buffer.size() - 2;
        const std::size_t first_line = buffer.find('\n');
        if (first_line != std::string_view::npos && !LooksLikeRequestLine(buffer.substr(0, first_line)))
            return hand_over(buffer.size());
        if (buffer.size() > limits.max_head_bytes || at_end) return hand_over(buffer.size());
        return verdict;
    }
    if (!LooksLikeRequestLine(buffer.substr(0, buffer.find('\n')))) return hand_over(head_end);

    // The head's fields that decide where the body ends.
    std::optional<std::string_view> length_text;
    bool chunked = false;
    bool expects_continue = false;
    int lengths = 0;
    // The head is copied line by line so that the Expect line can be left out. The request line is
    // not read as a field, since its target may hold a colon.
    std::string head;
    head.reserve(head_end);
    std::size_t pos = 0;
    bool first = true;
    while (pos < head_end) {
        const std::size_t line_end = buffer.find('\n', pos) + 1;
        const std::string_view line = buffer.substr(pos, line_end - pos);
        pos = line_end;
        const std::size_t colon = line.find(':');
        if (!first && colon != std::string_view::npos) {
            const std::string_view name = Trim(line.substr(0, colon));
            const std::string_view value = Trim(line.substr(colon + 1));
            if (EqualsNoCase(name, "Content-Length")) {
                length_text = value;
                ++lengths;
            } else if (EqualsNoCase(name, "Transfer-Encoding")) {
                chunked = true;
            } else if (EqualsNoCase(name, "Expect") && EqualsNoCase(value, "100-continue")) {
                // The gate answers the expectation itself; the library would answer it again
                // after the body.
                expects_continue = true;
                continue;
            }
        }
        first = false;
        head.append(line);
    }

    std::size_t body_length = 0;
    if (chunked) {
        bool whole = false;
        const auto length =
            ChunkedLength(buffer.substr(head_end), limits.max_body_bytes, whole);
        if (!length) return hand_over(buffer.size());
        body_length = *length;
        if (!whole) {
            if (at_end) return hand_over(buffer.size());
            verdict.send_continue = expects_continue && !connection.continue_sent;
            return verdict;
        }
    } else if (length_text) {
        std::size_t value = 0;
        const auto [end, error] =
            std::from_chars(length_text->data(), length_text->data() + length_text->size(), value);
        // Not a number, two of them, or too large: the library answers (400 or 413) from the head.
        if (lengths > 1 || error != std::errc() || end != length_text->data() + length_text->size() ||
            value > limits.max_body_bytes) {
            verdict.kind = Verdict::HandOver;
            verdict.request = std::move(head);
            verdict.used = buffer.size();
            return verdict;
        }
        body_length = value;
    }
    // With a head of 80 bytes and Content-Length 20, the request is whole at 100 bytes; with 130
    // in the buffer, `used` is 100 and the other 30 stay as the start of the next request.
    if (buffer.size() < head_end + body_length) {
        if (at_end) return hand_over(buffer.size());
        verdict.send_continue = expects_continue && !connection.continue_sent;
        return verdict;
    }
    verdict.kind = Verdict::Whole;
    verdict.request = std::move(head);
    verdict.request.append(buffer.substr(head_end, body_length));
    verdict.used = head_end + body_length;
    // Only the body's size picks the pool, so large uploads do not take up the threads that answer
    // small requests.
    verdict.heavy = body_length > limits.heavy_body_bytes;
    return verdict;
}

// Writes all of `bytes` to a non-blocking socket before `deadline`.
bool WriteAll(int fd, const char* bytes, std::size_t size, Clock::time_point deadline) {
    // send may take only part of the bytes, so the loop goes on from `sent`. MSG_NOSIGNAL turns a
    // write to a closed connection into an error instead of a SIGPIPE, which would by default end
    // the process. When the socket's buffer is full, poll waits for room, at most for the time
    // left.
    std::size_t sent = 0;
    while (sent < size) {
        const ssize_t wrote = ::send(fd, bytes + sent, size - sent, MSG_NOSIGNAL);
        if (wrote > 0) {
            sent += static_cast<std::size_t>(wrote);
            continue;
        }
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd wait{fd, POLLOUT, 0};
        if (::poll(&wait, 1, static_cast<int>(left)) <= 0) return false;
    }
    return true;
}

void AddressText(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof(text));
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof(text));
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

// One whole request, read from memory; answers go straight to the socket.
class BufferedStream final : public httplib::Stream {
  public:
    // Keeps a reference to `request`, which has to outlive the stream; in ServeOne both last for
    // the call. The deadline covers the whole answer, not each write.
    BufferedStream(int fd, const std::string& request, Clock::time_point write_deadline)
        : fd_(fd), request_(request), deadline_(write_deadline) {}

    bool is_readable() const override { return read_ < request_.size(); }
    bool is_writable() const override {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
        pollfd wait{fd_, POLLOUT, 0};
        return left > 0 && ::poll(&wait, 1, static_cast<int>(left)) > 0 && (wait.revents & POLLOUT) != 0;
    }
    // Copies what is left, at most `size`. At the end it returns 0, which the library takes as the
    // end of the input, so reading does not wait on the socket.
    ssize_t read(char* ptr, size_t size) override {
        const std::size_t n = std::min(size, request_.size() - read_);
        std::copy_n(request_.data() + read_, n, ptr);
        read_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        // Once a write fails, later ones fail at once, as an answer with a gap must not go on.
        // ServeOne reads the flag to close the connection.
        if (failed_ || !WriteAll(fd_, ptr, size, deadline_)) {
            failed_ = true;
            return -1;
        }
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof(address);
        if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) AddressText(address, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof(address);
        if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) AddressText(address, ip, port);
    }
    socket_t socket() const override { return fd_; }
    bool Failed() const { return failed_; }

  private:
    int fd_;
    const std::string& request_;
    std::size_t read_ = 0;
    Clock::time_point deadline_;
    bool failed_ = false;
};

// A fixed set of threads taking jobs in order.
class Workers {
  public:
    explicit Workers(int count) {
        for (int i = 0; i < std::max(count, 1); ++i) threads_.emplace_back([this] { Run(); });
    }
    ~Workers() { Stop(); }
    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }
    // Jobs not begun are dropped (their connections close); running ones finish.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            // Set under the lock, so a worker cannot miss the change between testing the condition
            // and going to sleep.
            stopping_ = true;
            jobs_.clear();
        }
        wake_.notify_all();
        for (std::thread& thread : threads_)
            if (thread.joinable()) thread.join();
    }

  private:
    void Run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (stopping_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// The library's accept loop hands each connection on at once: nothing queues behind a worker.
class AtOnce final : public httplib::TaskQueue {
  public:
    // Runs the task on the accepting thread. That works because process_and_close_socket only
    // passes the socket on, and its refusal is limited to 100 milliseconds.
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
};

constexpr char kTimedOut[] =
    "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\nContent-Type: text/plain\r\n"
    "Content-Length: 26\r\n\r\nthe request took too long\n";
constexpr char kBusy[] =
    "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Type: text/plain\r\n"
    "Content-Length: 22\r\n\r\ntoo many connections\n";
constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";

}  // namespace

struct GatedHttpServer::Gate {
    GatedHttpServer& server;
    GateLimits limits;
    // The pools are built from `limits`, so `limits` has to stay declared above them: members are
    // initialised in the order of declaration.
    Workers light{limits.light_workers};
    Workers heavy{limits.heavy_workers};

    std::mutex mutex;
    std::vector<std::shared_ptr<Connection>> arriving;  // new, or back from a worker
    std::atomic<std::size_t> held{0};
    std::atomic<bool> stopping{false};
    int wake_fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    std::thread thread;

    Gate(GatedHttpServer& s, GateLimits l) : server(s), limits(l) {
        thread = std::thread([this] { Run(); });
    }
    ~Gate() {
        Stop();
        if (wake_fd >= 0) ::close(wake_fd);
    }

    void Wake() {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto wrote = ::write(wake_fd, &one, sizeof(one));
    }

    void Stop() {
        // The order matters: the gate thread goes first because it posts jobs, then the pools,
        // whose last jobs may still put connections back, and only then is the list cleared. The
        // exchange lets a second call, such as the destructor's after StopGate, return at once.
        if (stopping.exchange(true)) return;
        Wake();
        if (thread.joinable()) thread.join();
        light.Stop();
        heavy.Stop();
        std::lock_guard lock(mutex);
        arriving.clear();
    }

    void Adopt(std::shared_ptr<Connection> connection) {
        {
            std::lock_guard lock(mutex);
            arriving.push_back(std::move(connection));
        }
        Wake();
    }

    // One round takes in arrivals, drops what is past its deadline, polls, then reads from the
    // sockets that are ready. `waiting` belongs to this thread alone, so only `arriving` needs the
    // mutex.
    void Run() {
        std::vector<std::shared_ptr<Connection>> waiting;
        std::vector<pollfd> polled;
        while (!stopping) {
            {
                std::lock_guard lock(mutex);
                for (auto& connection : arriving) {
                    // A kept-alive connection may bring its next request along already.
                    if (!connection->buffer.empty() && Decide(connection, false)) continue;
                    waiting.push_back(std::move(connection));
                }
                arriving.clear();
            }
            const Clock::time_point now = Clock::now();
            Clock::time_point next = now + std::chrono::seconds(1);
            std::erase_if(waiting, [&](const std::shared_ptr<Connection>& connection) {
                // The request deadline counts from the first byte and is not renewed by later
                // ones, so sending a byte now and then does not keep a request open. An idle
                // connection that passes its limit is closed without an answer.
                const Clock::time_point limit = connection->request_started
                                                    ? *connection->request_started + limits.request_deadline
                                                    : connection->waiting_since + limits.idle_timeout;
                if (now < limit) {
                    next = std::min(next, limit);
                    return false;
                }
                if (connection->request_started) {
                    WriteAll(connection->fd, kTimedOut, sizeof(kTimedOut) - 1, now + std::chrono::milliseconds(100));
                }
                --held;
                return true;
            });
            // Past the memory budget, connections part way through a request wait (their bytes stay
            // with the kernel, their deadline runs on) while new requests still come in.
            std::size_t buffered = 0;
            for (const auto& connection : waiting) buffered += connection->buffer.size();
            const bool over_budget = buffered >= limits.max_buffered_bytes;
            // Entry 0 is the wake descriptor, so waiting[i] belongs to polled[i + 1]; `waiting`
            // must not change between here and the reading loop.
            polled.assign(1, pollfd{wake_fd, POLLIN, 0});
            for (const auto& connection : waiting) {
                const bool paused = over_budget && !connection->buffer.empty();
                polled.push_back(pollfd{connection->fd, static_cast<short>(paused ? 0 : POLLIN), 0});
            }
            // The cast cuts off fractions, so 1 is added: with 0.4 milliseconds left the wait
            // would be 0 and the loop would spin until the limit passed.
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1;
            if (::poll(polled.data(), polled.size(), static_cast<int>(wait)) < 0 && errno != EINTR) break;
            if (polled[0].revents != 0) {
                // Reading sets the eventfd's counter back to 0. Left unread, it would make each
                // poll return at once.
                std::uint64_t count = 0;
                [[maybe_unused]] const auto got = ::read(wake_fd, &count, sizeof(count));
            }
            std::vector<std::shared_ptr<Connection>> still;
            still.reserve(waiting.size());
            for (std::size_t i = 0; i < waiting.size(); ++i) {
                std::shared_ptr<Connection>& connection = waiting[i];
                if (polled[i + 1].revents == 0 || ReadFrom(connection)) still.push_back(std::move(connection));
            }
            waiting = std::move(still);
        }
        held -= waiting.size();
    }

    // Reads what the connection has; false when it left the gate (served, handed on or closed).
    bool ReadFrom(std::shared_ptr<Connection>& connection) {
        char chunk[64 * 1024];
        bool at_end = false;
        // A bounded amount per turn, so one fast sender cannot keep the others waiting.
        for (int turn = 0; turn < 8; ++turn) {
            const ssize_t got = ::recv(connection->fd, chunk, sizeof(chunk), 0);
            if (got > 0) {
                if (!connection->request_started) connection->request_started = Clock::now();
                connection->buffer.append(chunk, static_cast<std::size_t>(got));
                // A short read means the socket is most likely empty for now. If more has come,
                // poll reports it again in the next round.
                if (static_cast<std::size_t>(got) < sizeof(chunk)) break;
                continue;
            }
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            if (got < 0 && errno == EINTR) continue;
            at_end = true;  // the client is done sending (or the connection failed)
            break;
        }
        if (at_end && connection->buffer.empty()) {
            --held;
            return false;
        }
        return !Decide(connection, at_end);
    }

    // Sends a whole request (or one to refuse) to a worker; true when the connection left the gate.
    bool Decide(std::shared_ptr<Connection>& connection, bool at_end) {
        Verdict verdict = Examine(*connection, limits, at_end);
        if (verdict.kind == Verdict::NeedMore) {
            if (verdict.send_continue) {
                connection->continue_sent = true;
                WriteAll(connection->fd, kContinue, sizeof(kContinue) - 1,
                         Clock::now() + std::chrono::milliseconds(100));
            }
            return false;
        }
        // What stays in the buffer may be the start of a next request, so the search position and
        // the 100-continue mark begin anew.
        connection->buffer.erase(0, verdict.used);
        connection->head_scanned = 0;
        connection->continue_sent = false;
        const bool close_after = verdict.kind == Verdict::HandOver || at_end;
        Workers& workers = verdict.heavy ? heavy : light;
        // The job takes its own share of the connection, as the caller's list drops its share soon
        // after, and it owns the request's bytes.
        workers.Post([this, connection, close_after, request = std::move(verdict.request)]() mutable {
            ServeOne(std::move(connection), request, close_after);
        });
        return true;
    }

    void ServeOne(std::shared_ptr<Connection> connection, const std::string& request, bool close_after) {
        ++connection->served;
        // With a maximum of 5, the fifth request is the last, and the library is told so that it
        // can announce the close.
        const bool last = close_after || connection->served >= server.keep_alive_max_count_;
        BufferedStream stream(connection->fd, request, Clock::now() + limits.write_deadline);
        bool closed = false;
        bool served = false;
        try {
            // False: the answer could not be made or sent whole; the connection ends with it.
            served = server.Serve(stream, last, closed);
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("Server: a request failed: ") + error.what());
        }
        if (!served || last || closed || stream.Failed() || stopping) {
            --held;
            return;  // the last owner closes the socket
        }
        // The idle time starts again after the answer. Bytes already in the buffer belong to a
        // next request, so its deadline starts now rather than with the next read.
        connection->waiting_since = Clock::now();
        connection->request_started.reset();
        if (!connection->buffer.empty()) connection->request_started = connection->waiting_since;
        Adopt(std::move(connection));
    }
};

GatedHttpServer::GatedHttpServer(GateLimits limits) : gate_(std::make_unique<Gate>(*this, limits)) {
    new_task_queue = [] { return new AtOnce; };
}

GatedHttpServer::~GatedHttpServer() {
    // The workers call Serve on this object, so they have to be finished before any of it is
    // destroyed.
    StopGate();
}

void GatedHttpServer::StopGate() {
    gate_->Stop();
}

// Takes over the socket instead of serving it; on an early return the local owner closes it.
// Non-blocking mode is what lets the gate thread read until EAGAIN without getting stuck on one
// client.
bool GatedHttpServer::process_and_close_socket(socket_t sock) {
    auto connection = std::make_shared<Connection>(sock);
    const int flags = ::fcntl(sock, F_GETFL, 0);
    ::fcntl(sock, F_SETFL, flags | O_NONBLOCK);
    if (gate_->stopping) return false;
    // fetch_add returns the count before this connection: with a maximum of 2 and 2 held it
    // returns 2, the client is refused and the count goes back to 2.
    if (gate_->held.fetch_add(1) >= gate_->limits.max_connections) {
        --gate_->held;
        WriteAll(sock, kBusy, sizeof(kBusy) - 1, Clock::now() + std::chrono::milliseconds(100));
        return false;
    }
    gate_->Adopt(std::move(connection));
    return true;
}

bool GatedHttpServer::Serve(httplib::Stream& stream, bool close_connection, bool& connection_closed) {
    return process_request(stream, close_connection, connection_closed, nullptr);
}

}  // namespace services
