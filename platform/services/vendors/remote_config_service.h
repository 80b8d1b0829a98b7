#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace services {

// Where a remote-configuration value came from: nowhere (no default, nothing fetched), the
// registered defaults, or the activated fetched document.
enum class ConfigValueSource { Static, Default, Remote };

// A configuration value is text underneath; each reading says whether the text fits the type,
// so the caller decides what an unreadable value means instead of getting a silent zero.
class ConfigValue {
  public:
    ConfigValue() = default;
    ConfigValue(std::string text, ConfigValueSource source) : text_(std::move(text)), source_(source) {}

    // "1", "true", "t", "yes", "y", "on" and "0", "false", "f", "no", "n", "off", "" in any case.
    std::optional<bool> BooleanValue() const;
    // The whole text as a decimal number ("12.9", "-3.7", "1e3"); surrounding blanks allowed.
    std::optional<double> DoubleValue() const;
    const std::string& StringValue() const { return text_; }
    ConfigValueSource Source() const { return source_; }

  private:
    std::string text_;
    ConfigValueSource source_ = ConfigValueSource::Static;
};

using ConfigDefault = std::variant<bool, std::int32_t, std::string>;
using ConfigDefaults = std::vector<std::pair<std::string, ConfigDefault>>;

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Unset, Throttled, Error };

struct ConfigFetchInfo {
    // Success before the first fetch means "nothing failed yet", as the real service reports;
    // fetch_time then is the epoch.
    LastFetchStatus status = LastFetchStatus::Success;
    FetchFailureReason reason = FetchFailureReason::Unset;
    std::chrono::system_clock::time_point throttled_end_time{};
    // Time of the last successful fetch.
    std::chrono::system_clock::time_point fetch_time{};
};

// How the fetch task itself ended (the fetch information says why).
enum class FetchOutcome { Completed, Faulted, Canceled };

class RemoteConfigService {
  public:
    using FetchCompletion = std::function<void(FetchOutcome)>;
    using ActivateCompletion = std::function<void(bool activated)>;
    using Done = std::function<void()>;
    virtual ~RemoteConfigService() = default;

    virtual void SetDefaultsAsync(ConfigDefaults defaults, Done done = {}) = 0;
    // A cache expiration of zero always asks the server (which may throttle).
    virtual void FetchAsync(std::chrono::seconds cache_expiration, FetchCompletion done) = 0;
    virtual ConfigFetchInfo Info() const = 0;
    // Makes the last fetched document the one values are read from.
    virtual void ActivateAsync(ActivateCompletion done = {}) = 0;
    virtual ConfigValue GetValue(std::string_view key) const = 0;
    // False when there is nowhere to fetch from (a run started without a configuration address):
    // the defaults and stored values are all there is, and asking would only fail.
    virtual bool HasSource() const { return true; }
};

}  // namespace services
