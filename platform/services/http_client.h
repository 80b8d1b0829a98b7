#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace services {

struct HttpResponse {
    bool ok = false;    // the transfer finished and the status was 2xx
    long status = 0;    // HTTP status; 0 when no answer came
    std::string body;   // bytes, not necessarily text
    std::string error;  // why it failed; empty on success
};

struct HttpRequest {
    std::string method = "GET";  // GET or POST
    std::string url;
    std::string body;          // POST only
    std::string content_type;  // POST only
    // Runs on the transfer thread when the request has ended (failures too: check `ok`), before
    // the completion is posted: decode pictures here, not on the main thread. It may turn a
    // success into a failure.
    std::function<void(HttpResponse&)> on_worker;
};

struct HttpOptions {
    std::chrono::milliseconds connect_timeout{5000};
    std::chrono::milliseconds total_timeout{15000};
    std::size_t max_body_bytes = 8 * 1024 * 1024;
};

// Asynchronous HTTP. Every completion runs on the main thread (the queue the client was given),
// exactly once per request, also when the request is refused or the client shuts down.
class HttpClient {
  public:
    using Completion = std::function<void(HttpResponse)>;

    virtual ~HttpClient() = default;
    virtual void Send(HttpRequest request, Completion done) = 0;

    void Get(std::string url, Completion done) {
        HttpRequest request;
        request.url = std::move(url);
        Send(std::move(request), std::move(done));
    }
    void Post(std::string url, std::string body, std::string content_type, Completion done) {
        HttpRequest request;
        request.method = "POST";
        request.url = std::move(url);
        request.body = std::move(body);
        request.content_type = std::move(content_type);
        Send(std::move(request), std::move(done));
    }
};

}  // namespace services
