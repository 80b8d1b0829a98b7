#pragma once

#include <functional>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace test_support {

// An HTTP server on 127.0.0.1 and an ephemeral port, on its own thread, for one test. Routes are
// set before it starts listening; every connection carries one request, so stopping never waits
// for an idle keep-alive connection.
class LoopbackServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string content_type = "application/json";
    };
    using Handler =
        std::function<Reply(const std::string& method, const std::string& path, const std::string& body)>;
    using Routes = std::function<void(httplib::Server& server)>;

    // Answers every GET and POST with `handler` (called on the server's thread).
    explicit LoopbackServer(Handler handler);
    // For tests that need the whole of cpp-httplib (chunked bodies, headers): `routes` sets them up.
    explicit LoopbackServer(const Routes& routes);
    // Releases stalled handlers, then stops.
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url(const std::string& path) const;
    int Port() const { return port_; }

    // Called from a handler: holds the request until the server stops, a server that stalls.
    void Stall();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

// A port on 127.0.0.1 that nothing listens on (bound for a moment, never listened on): a
// connection to it is refused.
int ClosedPort();

}  // namespace test_support
