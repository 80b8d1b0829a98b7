/*
 * Serves HTTP on the loopback interface from a background thread, on a port the system picks.
 * Construction registers the routes, binds, then waits until the server is running, so a test can
 * connect at once. Destruction wakes stalled handlers before it stops the server and joins the
 * thread.
 */
#include "tests/support/loopback_server.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace test_support {

struct LoopbackServer::Impl {
    httplib::Server server;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable released;
    bool stopping = false;
};

LoopbackServer::LoopbackServer(Handler handler)
    : LoopbackServer([handler = std::move(handler)](httplib::Server& server) {
          // Both routes hold their own copy of the handler, which runs on the server's threads, so
          // state it shares with the test needs synchronising.
          auto answer = [handler](const httplib::Request& request, httplib::Response& response) {
              const Reply reply = handler(request.method, request.path, request.body);
              response.status = reply.status;
              if (!reply.body.empty()) response.set_content(reply.body, reply.content_type);
          };
          server.Get(R"(/.*)", answer);
          server.Post(R"(/.*)", answer);
      }) {}

LoopbackServer::LoopbackServer(const Routes& routes) : impl_(std::make_unique<Impl>()) {
    // One request per connection, so no idle client keeps a worker waiting for another.
    impl_->server.set_keep_alive_max_count(1);
    routes(impl_->server);
    // Binding here rather than in the thread makes the port known, and a failure throwable, before
    // the thread exists.
    port_ = impl_->server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot bind 127.0.0.1");
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    {
        // Setting the flag under the lock keeps a handler from missing the wake-up between testing
        // it and going to sleep.
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->released.notify_all();
    impl_->server.stop();
    impl_->thread.join();
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::Stall() {
    std::unique_lock lock(impl_->mutex);
    // The predicate ignores spurious wake-ups and returns at once if shutdown has already begun.
    impl_->released.wait(lock, [this] { return impl_->stopping; });
}

int ClosedPort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (probe < 0 || bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (probe >= 0) close(probe);
        throw std::runtime_error("cannot bind 127.0.0.1");
    }
    // The socket never listened, and closing it gives the port back.
    close(probe);
    // The port is in network byte order: 8080 is stored as bytes 31, 144, which a little-endian
    // machine would misread as 36895.
    return ntohs(address.sin_port);
}

}  // namespace test_support
