#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Reachability {
  public:
    virtual ~Reachability() = default;
    virtual NetworkReachability Status() = 0;
};

// One network interface as the check sees it.
struct InterfaceState {
    std::string name;
    bool up = false;  // up and running
    bool loopback = false;
    bool has_address = false;  // an IPv4 or IPv6 address that is not link-local
    bool point_to_point = false;
};

// Carrier when only mobile-data links (wwan*, ppp*, rmnet*, ...) have an address; local
// network when any other link does; otherwise not reachable. Loopback never counts.
NetworkReachability ClassifyInterfaces(const std::vector<InterfaceState>& interfaces);

// The machine's interfaces right now (getifaddrs).
std::vector<InterfaceState> ReadInterfaces();

// "offline" / "carrier" / "lan" (or "online"); nullopt for anything else.
std::optional<NetworkReachability> ParseReachability(std::string_view text);
const char* ReachabilityName(NetworkReachability reachability);

// The real check, read at most once per `refresh` (the game asks every frame), with an
// override for play-testing: forced from the command line, or toggled offline at run time.
class InterfaceReachability final : public Reachability {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit InterfaceReachability(std::chrono::milliseconds refresh = std::chrono::milliseconds(1000),
                                   Clock clock = {});

    NetworkReachability Status() override;

    void SetOverride(std::optional<NetworkReachability> forced);
    std::optional<NetworkReachability> Override() const { return forced_; }
    // Offline if not forced offline, else back to the override it had (or the real check).
    void ToggleOffline();

  private:
    std::chrono::milliseconds refresh_;
    Clock clock_;
    std::optional<NetworkReachability> forced_;
    std::optional<NetworkReachability> before_toggle_;
    bool toggled_ = false;
    NetworkReachability last_ = NetworkReachability::NotReachable;
    std::optional<std::chrono::steady_clock::time_point> checked_at_;
};

}  // namespace services
