#pragma once

// The HTTP library's server with a gate in front of its workers. Include from .cpp files only (it
// pulls in cpp-httplib).
//
// The library gives each accepted connection a worker thread that reads the request with a
// timeout per read: a client sending one byte every few seconds holds its worker for as long as
// it likes, and as many such clients as there are workers leave nobody answered. Here no worker
// ever waits for a client. One thread holds every connection (non-blocking, in one poll) and
// reads until a request is whole: its head, then the body its Content-Length or chunks announce.
// A request that is not whole by its deadline is answered 408 and dropped, however it drips.
// Only whole requests reach the library's request handling, on a worker, from memory; requests
// with large bodies have workers of their own, so a burst of them never keeps a small request
// waiting.

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <memory>

namespace services {

struct GateLimits {
    // From a request's first byte to its last.
    std::chrono::milliseconds request_deadline{10000};
    // A kept-alive connection waiting for its next request, or a new one for its first byte.
    std::chrono::milliseconds idle_timeout{5000};
    // Writing one answer.
    std::chrono::milliseconds write_deadline{10000};
    // A head longer than this goes to the library as it is (which refuses it: 414 or 400).
    std::size_t max_head_bytes = 16 * 1024;
    // A body announced larger than this goes to the library unread (which refuses it with 413).
    std::size_t max_body_bytes = 4 * 1024 * 1024;
    // Requests with bodies over this size are served by the heavy workers.
    std::size_t heavy_body_bytes = 64 * 1024;
    int light_workers = 8;
    int heavy_workers = 2;
    // Connections held at once; one more is answered 503 and closed.
    std::size_t max_connections = 1000;
    // Bytes of unfinished requests held at once (a thousand clients each part way through a 4 MiB
    // body would be 4 GB); past it, only connections with nothing read yet are read.
    std::size_t max_buffered_bytes = 256 * 1024 * 1024;
};

class GatedHttpServer final : public httplib::Server {
  public:
    explicit GatedHttpServer(GateLimits limits = {});
    ~GatedHttpServer() override;

    // After stop() has returned from listening: drops every connection still held and joins the
    // gate's threads.
    void StopGate();

  private:
    struct Gate;
    // Called by the library's accept loop for each new connection: hands it to the gate.
    bool process_and_close_socket(socket_t sock) override;
    // The library's handling of one whole request read from `stream`.
    bool Serve(httplib::Stream& stream, bool close_connection, bool& connection_closed);

    std::unique_ptr<Gate> gate_;
};

}  // namespace services
