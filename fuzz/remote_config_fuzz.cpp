// The remote configuration document as the game fetches it: the bytes are the server's answer.
#include "fuzz/fuzz_support.h"

// Members of another type are what break readers: the JSON-aware mutator makes them.
static const char* const kJsonMemberNames[] = {"parameters", "level_show_rate", "open_ad_on_off", "inter_ad_capping_time"};
#include "fuzz/json_mutator.h"

#include "platform/engine/main_thread.h"
#include "platform/services/http_client.h"
#include "platform/services/vendors/http_remote_config_service.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Answers every request with the bytes under test, on the main thread as the real client does.
class AnsweringClient final : public services::HttpClient {
  public:
    explicit AnsweringClient(engine::MainThreadQueue& queue) : queue_(queue) {}
    void Send(services::HttpRequest request, Completion done) override {
        services::HttpResponse response;
        response.ok = true;
        response.status = 200;
        response.body = body;
        if (request.on_worker) request.on_worker(response);
        queue_.Post([done = std::move(done), response = std::move(response)]() mutable { done(std::move(response)); });
    }
    std::string body;

  private:
    engine::MainThreadQueue& queue_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Declared before the client and the service, which are given references to it, so it is
    // destroyed after both.
    engine::MainThreadQueue queue;
    AnsweringClient http(queue);
    http.body.assign(reinterpret_cast<const char*>(data), size);
    services::HttpRemoteConfigService::Settings settings;
    // Nothing connects to this address, because AnsweringClient ignores the request and replies
    // with the input.
    settings.config_url = "http://127.0.0.1:1/config";
    services::HttpRemoteConfigService config(settings, http, queue);
    config.SetDefaultsAsync({{"level_show_rate", 2}, {"open_ad_on_off", true}});
    config.FetchAsync(std::chrono::seconds(0), [](services::FetchOutcome) {});
    // Delivers a queued answer before activation; without this the fetched bytes could not have
    // reached the service yet. The second Drain runs whatever activation leaves in the queue.
    queue.Drain();
    config.ActivateAsync();
    queue.Drain();
    // The first two keys have defaults, a number and a boolean, and the third has none. Each is
    // read as both types, so conversions that do not match the value are tried too.
    for (const char* key : {"level_show_rate", "open_ad_on_off", "inter_ad_capping_time"}) {
        const services::ConfigValue value = config.GetValue(key);
        value.BooleanValue();
        value.DoubleValue();
    }
    return 0;
}
