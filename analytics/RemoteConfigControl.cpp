/*
 * Keeps a set of switches, numbers and ad-unit ids in step between the save store, the remote
 * configuration service and the fields of one component. Awake fills the fields from the store or
 * the built-in values; Init offers those to the service as defaults and starts a fetch. When the
 * service reports success, the values are read into the fields key by key and written to the store
 * for the next run. A missing value, or a switch or number that does not parse, leaves its field
 * as it was. Three tables drive all these steps, so they cover the same keys.
 */
#include "analytics/RemoteConfigControl.h"

#include "analytics/RemoteConfigDefaults.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/services/device_services.h"
#include "platform/services/local_date_time_text.h"
#include "platform/services/save_store.h"
#include "platform/services/vendors/vendor_services.h"

#include <cmath>
#include <cstdint>
#include <limits>

using engine::Log;

// Set by Awake and cleared by OnDestroy, so it is null outside that span and must be tested, as
// FirebaseManager does.
RemoteConfigControl* RemoteConfigControl::Instance = nullptr;
engine::StaticEvent RemoteConfigControl::OnFetchDone;

namespace {

// One remote setting: its name at the service, its name in the save store, its field and its
// built-in value. The tables are in processing order: defaults, load, read-back and save all
// walk them the same way.
template <class T, class Default>
struct Key {
    const char* remote;
    const char* stored;
    // A pointer to member, so one static table serves whichever component walks it.
    T RemoteConfigControl::*field;
    // A plain value for switches and numbers; for the ids a function, called when the text is
    // needed.
    Default fallback;
};

using BoolKey = Key<bool, bool>;
using IntKey = Key<int, int>;
using TextKey = Key<std::string, std::string_view (*)()>;

const BoolKey kSwitches[] = {
    {"open_ad_on_off", "open_ad_on_off", &RemoteConfigControl::open_ad_on_off,
     RemoteConfigDefaults::open_ad_on_off},
    {"offline_play_on_off", "offline_play_on_off", &RemoteConfigControl::offline_play_on_off,
     RemoteConfigDefaults::offline_play_on_off},
    {"inter_ad_on_off", "inter_ad_on_off", &RemoteConfigControl::inter_ad_on_off,
     RemoteConfigDefaults::inter_ad_on_off},
    {"collapsible_ad_on_off", "collapsible_ad_on_off", &RemoteConfigControl::collapsible_ad_on_off,
     RemoteConfigDefaults::collapsible_ad_on_off},
    {"little_mode_on_off", "little_mode_on_off", &RemoteConfigControl::little_mode_on_off,
     RemoteConfigDefaults::little_mode_on_off},
    {"emoji_mode_on_off", "emoji_mode_on_off", &RemoteConfigControl::emoji_mode_on_off,
     RemoteConfigDefaults::emoji_mode_on_off},
};

// The loop time is the one key whose remote name differs from its stored name.
const IntKey kNumbers[] = {
    {"inter_ad_capping_time", "inter_ad_capping_time", &RemoteConfigControl::inter_ad_capping_time,
     RemoteConfigDefaults::inter_ad_capping_time},
    {"open_ad_capping_time", "open_ad_capping_time", &RemoteConfigControl::open_ad_capping_time,
     RemoteConfigDefaults::open_ad_capping_time},
    {"ads_inters_loop", "inter_ad_loop_time", &RemoteConfigControl::inter_ad_loop_time,
     RemoteConfigDefaults::inter_ad_loop_time},
    {"time_pause_to_show_AOA", "time_pause_to_show_AOA", &RemoteConfigControl::time_pause_to_show_AOA,
     RemoteConfigDefaults::time_pause_to_show_AOA},
    {"level_show_rate", "level_show_rate", &RemoteConfigControl::level_show_rate,
     RemoteConfigDefaults::level_show_rate},
    {"time_refresh_banner", "time_refresh_banner", &RemoteConfigControl::time_refresh_banner,
     RemoteConfigDefaults::time_refresh_banner},
    {"time_auto_close_collap_banner", "time_auto_close_collap_banner",
     &RemoteConfigControl::time_auto_close_collap_banner,
     RemoteConfigDefaults::time_auto_close_collap_banner},
};

const TextKey kUnitIds[] = {
    {"OPEN_AD_UNIT_ID", "OPEN_AD_UNIT_ID", &RemoteConfigControl::OPEN_AD_UNIT_ID,
     &RemoteConfigDefaults::OPEN_AD_UNIT_ID},
    {"OPEN_AD_UNIT_ID_IOS", "OPEN_AD_UNIT_ID_IOS", &RemoteConfigControl::OPEN_AD_UNIT_ID_IOS,
     &RemoteConfigDefaults::OPEN_AD_UNIT_ID_IOS},
    {"NATIVE_AD_UNIT_ID", "NATIVE_AD_UNIT_ID", &RemoteConfigControl::NATIVE_AD_UNIT_ID,
     &RemoteConfigDefaults::NATIVE_AD_UNIT_ID},
    {"NATIVE_AD_UNIT_ID_IOS", "NATIVE_AD_UNIT_ID_IOS", &RemoteConfigControl::NATIVE_AD_UNIT_ID_IOS,
     &RemoteConfigDefaults::NATIVE_AD_UNIT_ID_IOS},
    {"BANNER_AD_UNIT_ID_COLLAPSIBLE_IOS", "BANNER_AD_UNIT_ID_COLLAPSIBLE_IOS",
     &RemoteConfigControl::BANNER_AD_UNIT_ID_COLLAPSIBLE_IOS,
     &RemoteConfigDefaults::BANNER_AD_UNIT_ID_COLLAPSIBLE_IOS},
    {"BANNER_AD_UNIT_ID_COLLAPSIBLE", "BANNER_AD_UNIT_ID_COLLAPSIBLE",
     &RemoteConfigControl::BANNER_AD_UNIT_ID_COLLAPSIBLE,
     &RemoteConfigDefaults::BANNER_AD_UNIT_ID_COLLAPSIBLE},
};

// For log messages only: quotes inside the text are not escaped.
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
}

// A value with no source at all (nothing fetched, no default registered) is not a reading of
// the remote document: taking it would turn every switch off and every timer to zero.
bool HasValue(const services::ConfigValue& value, const char* remote) {
    // Static is the one source refused. A default registered by Init passes, and gives back the
    // value the field held at that time.
    if (value.Source() != services::ConfigValueSource::Static) return true;
    Log::Error(std::string("RemoteConfig: no value for ") + Quoted(remote) + "; keeping the current one");
    return false;
}

std::string TimeText(engine::World& world, std::chrono::system_clock::time_point instant) {
    return services::FormatLocalDateTime(world.GetTime().ToLocal(instant));
}

}  // namespace

// Gives the ids their built-in values from the start; the switches and numbers get theirs from the
// initialisers in the class. Awake then overwrites them all.
RemoteConfigControl::RemoteConfigControl()
    : OPEN_AD_UNIT_ID(RemoteConfigDefaults::OPEN_AD_UNIT_ID()),
      OPEN_AD_UNIT_ID_IOS(RemoteConfigDefaults::OPEN_AD_UNIT_ID_IOS()),
      NATIVE_AD_UNIT_ID(RemoteConfigDefaults::NATIVE_AD_UNIT_ID()),
      NATIVE_AD_UNIT_ID_IOS(RemoteConfigDefaults::NATIVE_AD_UNIT_ID_IOS()),
      BANNER_AD_UNIT_ID_COLLAPSIBLE_IOS(RemoteConfigDefaults::BANNER_AD_UNIT_ID_COLLAPSIBLE_IOS()),
      BANNER_AD_UNIT_ID_COLLAPSIBLE(RemoteConfigDefaults::BANNER_AD_UNIT_ID_COLLAPSIBLE()) {}

void RemoteConfigControl::Awake() {
    Instance = this;
    // The load finishes within Awake, so components that wake after this one find the stored
    // values in place.
    LoadFromStore();
}

void RemoteConfigControl::OnDestroy() {
    // If a second component has woken and taken over Instance, destroying the first must not clear
    // the pointer to the one still in use.
    if (Instance == this) Instance = nullptr;
}

void RemoteConfigControl::LoadFromStore() {
    services::SaveStore* store = services::Devices().save_store;
    // Without a store each field takes its fallback, so the fields are filled either way.
    for (const BoolKey& key : kSwitches)
        this->*key.field = store ? store->LoadBool(key.stored, key.fallback) : key.fallback;
    for (const IntKey& key : kNumbers)
        this->*key.field = store ? store->LoadInt(key.stored, key.fallback) : key.fallback;
    for (const TextKey& key : kUnitIds) {
        // The fallback is a view, so it is copied into a string and the field owns its text.
        this->*key.field =
            store ? store->LoadString(key.stored, key.fallback()) : std::string(key.fallback());
    }
    if (!store) Log::Error("RemoteConfig: no save store; using the built-in values");
}

void RemoteConfigControl::Init() {
    // The values loaded from the store, so a failed first fetch still serves the last fetched ones.
    services::ConfigDefaults defaults;
    // Registered under the remote name although loaded under the stored one: the loop time is
    // loaded from "inter_ad_loop_time" and offered here as "ads_inters_loop".
    for (const BoolKey& key : kSwitches) defaults.emplace_back(key.remote, this->*key.field);
    for (const IntKey& key : kNumbers)
        defaults.emplace_back(key.remote, static_cast<std::int32_t>(this->*key.field));
    for (const TextKey& key : kUnitIds) defaults.emplace_back(key.remote, this->*key.field);

    Log::Info("RemoteConfig configured and ready!");
    if (services::RemoteConfigService* service = services::Vendors().remote_config) {
        // Handed over before the fetch starts, so a key the fetch does not bring has a default
        // when ReadBack asks for it. The list is moved from and must not be used afterwards.
        service->SetDefaultsAsync(std::move(defaults));
    }
    FetchDataAsync();
}

void RemoteConfigControl::FetchDataAsync() {
    services::RemoteConfigService* service = services::Vendors().remote_config;
    // Only a service that exists but has no source ends here; a null service goes on to the error
    // below.
    if (service && !service->HasSource()) {
        // Offline by choice: the loaded values stand, and there is nothing to report.
        Log::Info("Remote config: no configuration address is set; using the stored values");
        // Raised inside this call, not later: when FirebaseManager starts the configuration, these
        // handlers run before those of its OnInitDone.
        if (OnFetchDone.HasSubscribers()) OnFetchDone.Raise();
        return;
    }
    Log::Info("Fetching data...");
    if (!service) {
        Log::Error("RemoteConfig: no remote-configuration service");
        return;
    }
    // The fetch can outlast this component; the callback then gets null and drops the outcome.
    engine::Handle<RemoteConfigControl> self(this);
    service->FetchAsync(std::chrono::seconds(0), [self](services::FetchOutcome outcome) {
        if (RemoteConfigControl* control = self.Get()) control->OnFetchCompleted(outcome);
    });
}

void RemoteConfigControl::OnFetchCompleted(services::FetchOutcome outcome) {
    // The outcome only chooses a log line. Whether values are taken is decided by the service's
    // own status further down.
    switch (outcome) {
        case services::FetchOutcome::Canceled:
            Log::Info("Fetch canceled.");
            break;
        case services::FetchOutcome::Faulted:
            Log::Info("Fetch encountered an error.");
            break;
        case services::FetchOutcome::Completed:
            Log::Info("Fetch completed successfully!");
            break;
    }

    // The service may have been taken away while the fetch ran.
    if (services::RemoteConfigService* service = services::Vendors().remote_config) {
        const services::ConfigFetchInfo info = service->Info();
        // Only Success touches the fields and the store; Pending and Failure leave the values
        // loaded at start or taken from an earlier fetch.
        switch (info.status) {
            case services::LastFetchStatus::Pending:
                Log::Info("Latest Fetch call still pending.");
                break;
            case services::LastFetchStatus::Failure:
                if (info.reason == services::FetchFailureReason::Throttled) {
                    Log::Info("Fetch throttled until " + TimeText(GetWorld(), info.throttled_end_time));
                } else if (info.reason == services::FetchFailureReason::Error) {
                    Log::Info("Fetch failed for unknown reason");
                }
                break;
            case services::LastFetchStatus::Success:
                // The order matters: activation is requested before ReadBack, and ReadBack comes
                // before SaveToStore, which writes whatever the fields then hold. Saving first
                // would store the old values again.
                service->ActivateAsync();
                Log::Info("Remote data loaded and ready (last fetch time " +
                          TimeText(GetWorld(), info.fetch_time) + ").");
                ReadBack(*service);
                SaveToStore();
                break;
        }
    }

    // Comes last, so handlers see the fields after any read-back. It is reached for every status,
    // and also when the service has gone.
    if (OnFetchDone.HasSubscribers()) OnFetchDone.Raise();
}

// Each key stands alone: a bad one is logged and skipped while the rest are still taken, so the
// fields can end up mixing new and earlier values.
void RemoteConfigControl::ReadBack(const services::RemoteConfigService& service) {
    for (const BoolKey& key : kSwitches) {
        const services::ConfigValue value = service.GetValue(key.remote);
        if (!HasValue(value, key.remote)) continue;
        // Empty when the value does not read as a boolean; the field then stays as it is, so a
        // mistyped value does not switch a feature off.
        if (const std::optional<bool> flag = value.BooleanValue()) {
            this->*key.field = *flag;
        } else {
            Log::Error("RemoteConfig: " + Quoted(key.remote) + " is not a switch (" +
                       Quoted(value.StringValue()) + "); keeping " + (this->*key.field ? "true" : "false"));
        }
    }
    for (const IntKey& key : kNumbers) {
        const services::ConfigValue value = service.GetValue(key.remote);
        if (!HasValue(value, key.remote)) continue;
        // For example, 29.9 gives 29 and -0.7 gives 0; 2147483647.5 truncates to 2147483647 and is
        // taken, while 3000000000 is refused and the field keeps its number. The range is tested
        // before the cast because converting a double that does not fit into an int is undefined.
        // Zero and negative numbers pass, so readers must allow for them.
        const std::optional<double> number = value.DoubleValue();
        // Truncated toward zero; a value no 32-bit integer can hold is refused, not wrapped.
        if (number && std::isfinite(*number) &&
            std::trunc(*number) >= std::numeric_limits<std::int32_t>::min() &&
            std::trunc(*number) <= std::numeric_limits<std::int32_t>::max()) {
            this->*key.field = static_cast<int>(std::trunc(*number));
        } else {
            Log::Error("RemoteConfig: " + Quoted(key.remote) + " is not a whole number of the right size (" +
                       Quoted(value.StringValue()) + "); keeping " + std::to_string(this->*key.field));
        }
    }
    for (const TextKey& key : kUnitIds) {
        const services::ConfigValue value = service.GetValue(key.remote);
        if (!HasValue(value, key.remote)) continue;
        // Any text is accepted, an empty one included; the source test above is the only filter.
        this->*key.field = value.StringValue();
    }
}

void RemoteConfigControl::SaveToStore() {
    services::SaveStore* store = services::Devices().save_store;
    if (!store) {
        Log::Error("RemoteConfig: no save store; the fetched values last for this run only");
        return;
    }
    // Keys that ReadBack skipped are saved too, with the values they kept, so the whole set is
    // written under the stored names.
    for (const BoolKey& key : kSwitches) store->SaveBool(key.stored, this->*key.field);
    for (const IntKey& key : kNumbers) store->SaveInt(key.stored, this->*key.field);
    for (const TextKey& key : kUnitIds) store->SaveString(key.stored, this->*key.field);
}
