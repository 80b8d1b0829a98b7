#pragma once

#include "platform/engine/main_thread.h"
#include "platform/services/http_client.h"

#include <memory>

namespace services {

// HttpClient on libcurl: one worker thread runs every transfer (curl's multi interface), so
// slow servers never hold up the frame loop and several requests can be in flight at once.
// Only addresses that IsAllowedUrl accepts are fetched; peers are verified as curl does by
// default; redirects are followed to https only.
class CurlHttpClient final : public HttpClient {
  public:
    explicit CurlHttpClient(HttpOptions options = {},
                            engine::MainThreadQueue& queue = engine::MainThreadQueue::Default());
    // Transfers still running are stopped and complete as failures ("cancelled").
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void Send(HttpRequest request, Completion done) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace services
