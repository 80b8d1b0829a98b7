#include "tests/analytics/analytics_test_support.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace analytics_test {

struct LoopbackServer::Impl {
    httplib::Server server;
    std::thread thread;
};

LoopbackServer::LoopbackServer(Handler handler) : impl_(std::make_unique<Impl>()) {
    auto answer = [handler](const httplib::Request& request, httplib::Response& response) {
        Reply reply = handler(request.method, request.path, request.body);
        response.status = reply.status;
        if (!reply.body.empty()) response.set_content(reply.body, reply.content_type);
    };
    // One request per connection, so stopping never waits for an idle keep-alive connection.
    impl_->server.set_keep_alive_max_count(1);
    impl_->server.Get(R"(/.*)", answer);
    impl_->server.Post(R"(/.*)", answer);
    port_ = impl_->server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot bind 127.0.0.1");
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    impl_->server.stop();
    impl_->thread.join();
}

int FreePort() {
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
    close(probe);  // bound, never listening: connections to it are refused
    return ntohs(address.sin_port);
}

TestBackend::TestBackend() {
    std::shared_ptr<Shared> shared = shared_;
    server_ = std::make_unique<LoopbackServer>(
        [shared](const std::string& method, const std::string& path, const std::string& body) {
            std::lock_guard lock(shared->mutex);
            LoopbackServer::Reply reply;
            if (method == "GET" && path == "/config") {
                ++shared->config_requests;
                reply.status = shared->config_status;
                reply.body = shared->config;
            } else if (method == "POST" && path == "/collect") {
                reply.status = shared->collect_status;
                if (reply.status >= 200 && reply.status < 300) shared->collected.push_back(body);
            } else {
                reply.status = 404;
            }
            return reply;
        });
}

void TestBackend::SetConfig(std::string document, int status) {
    std::lock_guard lock(shared_->mutex);
    shared_->config = std::move(document);
    shared_->config_status = status;
}

void TestBackend::SetCollectStatus(int status) {
    std::lock_guard lock(shared_->mutex);
    shared_->collect_status = status;
}

std::vector<std::string> TestBackend::CollectBodies() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->collected;
}

int TestBackend::ConfigRequests() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->config_requests;
}

bool RecordingStore::LoadJson(std::string_view key, nlohmann::ordered_json& out) {
    Note(loads, key);
    return inner_.LoadJson(key, out);
}

bool RecordingStore::SaveJson(std::string_view key, nlohmann::ordered_json document) {
    Note(saves, key);
    return inner_.SaveJson(key, std::move(document));
}

}  // namespace analytics_test
