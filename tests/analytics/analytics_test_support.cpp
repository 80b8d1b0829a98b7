/*
 * Canned HTTP answers and recorded store calls let a test steer the backend and then read what
 * reached it. The server's handler and the setters and getters share one state object under one
 * mutex, so a test may change an answer while requests come in.
 */
#include "tests/analytics/analytics_test_support.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace analytics_test {

TestBackend::TestBackend() {
    // The handler holds its own reference to the state instead of `this`, so the state lives as
    // long as the handler does.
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
                // A body is kept only on a 2xx reply: with status 503 it is dropped, with the
                // default 204 it is stored.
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
    // The key is noted before the call is forwarded, so a save that fails is still listed.
    Note(saves, key);
    return inner_.SaveJson(key, std::move(document));
}

}  // namespace analytics_test
