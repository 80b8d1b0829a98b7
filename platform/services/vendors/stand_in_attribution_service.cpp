/*
 * Keeps a device id on disk, writes launches, events and ad revenue to the shared event log, and
 * reports conversion and link results to a listener. InitSdk has to come before StartSdk, which
 * logs one launch row and then queues one conversion answer. Whether the id was made in this run
 * decides if that row says "install" or "launch". Answers go through Deliver, which posts them to
 * the main-thread queue and drops them if the service or the listener is gone by then.
 */
#include "platform/services/vendors/attribution_service.h"

#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/services/bounded_json.h"
#include "platform/services/temporary_cache.h"
#include "platform/services/vendors/event_log.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace services {
namespace {

constexpr const char* kDeviceIdFile = "attribution_id";

// Wants digits, one dash and exactly 19 more digits. With 13 digits in front, the dash is at 13
// and the size must be 33, as 33 - 13 - 1 = 19. A second dash fails the digit test, and so does a
// stray carriage return.
bool LooksLikeDeviceId(const std::string& id) {
    const auto dash = id.find('-');
    if (dash == std::string::npos || dash == 0 || id.size() - dash - 1 != 19) return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        if (i != dash && (id[i] < '0' || id[i] > '9')) return false;
    }
    return true;
}

std::string NewDeviceId() {
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 9);
    // The clock part comes first and the random digits after it, so two ids made in the same
    // millisecond still differ in all likelihood.
    std::string id = std::to_string(millis) + "-";
    for (int i = 0; i < 19; ++i) id.push_back(static_cast<char>('0' + digit(device)));
    return id;
}

nlohmann::ordered_json ValuesObject(const AttributionValues& values) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values) object[key] = value;
    return object;
}

}  // namespace

std::string LoadOrCreateDeviceId(const std::filesystem::path& data_dir, bool& created) {
    created = false;
    const std::filesystem::path file = data_dir / kDeviceIdFile;
    {
        // The enclosing block closes the stream before the same file is replaced below, which
        // matters where an open file cannot be replaced.
        std::ifstream in(file);
        std::string id;
        // A missing or empty file falls through without a message; a line that is not a valid id
        // is logged first. Both end in a new id.
        if (in && std::getline(in, id)) {
            if (LooksLikeDeviceId(id)) return id;
            engine::Log::Error("Attribution: the device id in " + file.string() +
                               " is damaged; making a new one");
        }
    }
    const std::string id = NewDeviceId();
    // Set before the write and left true if it fails, so a run that cannot save its id still
    // counts as an install, and so does the next one.
    created = true;
    std::error_code error;
    // The error is not checked here: if the folder cannot be made, the write below fails and logs
    // it.
    std::filesystem::create_directories(data_dir, error);
    const std::string line = id + "\n";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(line.data());
    if (!WriteFileAtomically(file, std::span<const std::uint8_t>(bytes, line.size()))) {
        engine::Log::Error("Attribution: cannot keep the device id in " + file.string() +
                           "; it lasts for this run only");
    }
    return id;
}

StandInAttributionService::StandInAttributionService(Settings settings, EventLog& log)
    : StandInAttributionService(std::move(settings), log, engine::MainThreadQueue::Default()) {}

StandInAttributionService::StandInAttributionService(Settings settings, EventLog& log,
                                                     engine::MainThreadQueue& main_thread)
    : settings_(std::move(settings)),
      log_(log),
      main_thread_(main_thread),
      alive_(std::make_shared<bool>(true)) {
    // Done in the body, when first_launch_ is already constructed, because the call writes to it
    // through a reference.
    device_id_ = LoadOrCreateDeviceId(settings_.data_dir, first_launch_);
}

// Queued deliveries share ownership of the flag, so they can still read it after this object is
// gone and then do nothing.
StandInAttributionService::~StandInAttributionService() {
    *alive_ = false;
}

void StandInAttributionService::InitSdk(std::string_view dev_key, std::string_view app_id,
                                        std::weak_ptr<ConversionListener> listener) {
    // The key is a credential: it is checked, never written anywhere.
    if (dev_key.empty()) Log("init", "no developer key is set; the conversion request will fail");
    // An empty key still counts as initialised; the failure reaches the listener only when
    // StartSdk runs.
    initialized_ = true;
    app_id_ = std::string(app_id);
    listener_ = std::move(listener);
    dev_key_missing_ = dev_key.empty();
}

void StandInAttributionService::StartSdk() {
    if (!initialized_) {
        engine::Log::Error("Attribution: start asked before init; ignored");
        return;
    }
    // A repeated start is ignored, which keeps it to one launch row and one conversion answer per
    // object.
    if (started_) return;
    started_ = true;
    log_.Append("attribution", "launch", first_launch_ ? "install" : "launch",
                nlohmann::ordered_json{{"app_id", app_id_}, {"device_id", device_id_}});
    // The missing key is tested first in the message too, so it wins over the configured error
    // when both apply.
    if (dev_key_missing_ || settings_.conversion == Conversion::Fail) {
        const std::string error =
            dev_key_missing_ ? "the developer key is missing" : settings_.conversion_error;
        Deliver([error](ConversionListener& listener) { listener.OnConversionDataFail(error); });
        return;
    }
    const std::string data = nlohmann::ordered_json{
        {"status", "Organic"},
        {"message", "organic install"},
        {"is_first_launch", first_launch_},
        {"device_id",
         device_id_}}.dump();
    Deliver([data](ConversionListener& listener) { listener.OnConversionDataSuccess(data); });
}

void StandInAttributionService::SendEvent(std::string_view name, const AttributionValues& values) {
    log_.Append("attribution", "event", name, ValuesObject(values));
}

// Refused until ad_revenue_started_ is set; StartSdk does not set it, so starting the SDK alone is
// not enough.
void StandInAttributionService::LogAdRevenue(const AdRevenueRecord& record) {
    if (!ad_revenue_started_) {
        engine::Log::Error("Attribution: ad revenue logged before the ad-revenue module started; dropped");
        return;
    }
    log_.Append("attribution", "ad_revenue", record.monetization_network,
                nlohmann::ordered_json{{"mediation_network", record.mediation_network},
                                       {"revenue", record.revenue},
                                       {"currency", record.currency},
                                       {"additional", ValuesObject(record.additional_parameters)}});
}

void StandInAttributionService::Log(std::string_view tag, std::string_view message) {
    engine::Log::Info("Attribution [" + std::string(tag) + "] " + std::string(message));
}

AttributionValues StandInAttributionService::ParsePayload(std::string_view payload) {
    AttributionValues values;
    const nlohmann::ordered_json document = ParseOutsideJson<nlohmann::ordered_json>(payload);
    // Text that is not an object, such as an array, gives an empty list, just as {} does; only the
    // log line tells the two apart.
    if (document.is_discarded() || !document.is_object()) {
        engine::Log::Error("Attribution: a callback payload is not a JSON object");
        return values;
    }
    // Strings are passed on without quotes and other values as compact JSON text:
    // {"a":"x","b":true,"c":[1,2]} gives x, true and [1,2]. Invalid UTF-8 in a dumped value is
    // replaced, where the default handler would throw.
    for (const auto& [key, value] : document.items()) {
        values.emplace_back(
            key, value.is_string()
                     ? value.get<std::string>()
                     : value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }
    return values;
}

void StandInAttributionService::OpenFromLink(std::string link_data) {
    // Empty link data stands for a link that failed to resolve, so the listener gets the failure
    // call.
    if (link_data.empty()) {
        Deliver([](ConversionListener& listener) {
            listener.OnAppOpenAttributionFailure("the attribution link could not be resolved");
        });
        return;
    }
    Deliver(
        [data = std::move(link_data)](ConversionListener& listener) { listener.OnAppOpenAttribution(data); });
}

void StandInAttributionService::Deliver(std::function<void(ConversionListener&)> call) {
    // The listener is captured as it is now, so a later InitSdk does not redirect answers already
    // queued. It is held weakly, and lock() keeps it alive for the length of the call.
    main_thread_.Post([alive = alive_, listener = listener_, call = std::move(call)] {
        if (!*alive) return;
        if (auto target = listener.lock()) call(*target);
    });
}

}  // namespace services
