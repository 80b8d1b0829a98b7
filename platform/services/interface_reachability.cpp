/*
 * Decides whether the device is offline, on a carrier network or on a local one by looking at its
 * network interfaces; nothing is sent to test the connection. Status() reads the interface list,
 * classifies it and keeps the answer until the refresh interval has passed. A forced value takes
 * precedence over that reading, and ToggleOffline() works by swapping the forced value and later
 * putting the old one back. The text helpers turn the three states into words and back.
 */
#include "platform/services/reachability.h"

#include "platform/engine/log.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <map>

namespace services {
namespace {

bool IsCarrierName(std::string_view name) {
    for (std::string_view prefix : {"wwan", "ppp", "rmnet", "ccmni", "wwp", "usb"}) {
        if (name.substr(0, prefix.size()) == prefix) return true;
    }
    return false;
}

// Tells whether an address could carry traffic beyond this link. Null and families other than IPv4
// and IPv6 count as unusable, so an interface with only a hardware address does not look
// connected.
bool IsUsableAddress(const sockaddr* address) {
    if (address == nullptr) return false;
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        const std::uint32_t host = ntohl(v4->sin_addr.s_addr);
        return (host >> 16) != 0xa9fe && (host >> 24) != 127;  // not 169.254/16, not loopback
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
    }
    return false;
}

}  // namespace

// A usable local interface wins at once, whatever the order; carrier is only the answer when the
// whole list holds nothing better. With rmnet0 and wlan0 both up and addressed, the result is
// local area. An empty list is not reachable.
NetworkReachability ClassifyInterfaces(const std::vector<InterfaceState>& interfaces) {
    bool carrier = false;
    for (const InterfaceState& state : interfaces) {
        if (!state.up || state.loopback || !state.has_address) continue;
        if (IsCarrierName(state.name) || state.point_to_point) {
            carrier = true;
        } else {
            return NetworkReachability::ReachableViaLocalAreaNetwork;
        }
    }
    return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

std::vector<InterfaceState> ReadInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        engine::Log::Error("Reachability: cannot list the network interfaces");
        return {};
    }
    // getifaddrs gives one entry per address, so an interface can appear several times; the map
    // merges them by name.
    std::map<std::string, InterfaceState> by_name;
    for (ifaddrs* item = list; item != nullptr; item = item->ifa_next) {
        InterfaceState& state = by_name[item->ifa_name];
        state.name = item->ifa_name;
        state.up = (item->ifa_flags & IFF_UP) && (item->ifa_flags & IFF_RUNNING);
        state.loopback = item->ifa_flags & IFF_LOOPBACK;
        state.point_to_point = item->ifa_flags & IFF_POINTOPOINT;
        // Accumulated with "or", so a later entry without a usable address does not erase an
        // earlier good one.
        state.has_address = state.has_address || IsUsableAddress(item->ifa_addr);
    }
    freeifaddrs(list);
    std::vector<InterfaceState> interfaces;
    for (auto& [name, state] : by_name) interfaces.push_back(std::move(state));
    return interfaces;
}

std::optional<NetworkReachability> ParseReachability(std::string_view text) {
    if (text == "offline" || text == "none") return NetworkReachability::NotReachable;
    if (text == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
    if (text == "lan" || text == "online") return NetworkReachability::ReachableViaLocalAreaNetwork;
    return std::nullopt;
}

const char* ReachabilityName(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "offline";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "carrier";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "lan";
    }
    return "offline";
}

InterfaceReachability::InterfaceReachability(std::chrono::milliseconds refresh, Clock clock)
    : refresh_(refresh),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })) {}

NetworkReachability InterfaceReachability::Status() {
    if (forced_) return *forced_;
    const auto now = clock_();
    // The first call always reads. With a refresh of 5000 ms, a read at 0 serves calls up to 4999,
    // and the one at 5000 reads again.
    if (!checked_at_ || now - *checked_at_ >= refresh_) {
        last_ = ClassifyInterfaces(ReadInterfaces());
        checked_at_ = now;
    }
    return last_;
}

void InterfaceReachability::SetOverride(std::optional<NetworkReachability> forced) {
    forced_ = forced;
    // Forgets a pending toggle, so the next ToggleOffline() saves this new value instead of
    // restoring an older one over it.
    toggled_ = false;
    if (forced) engine::Log::Info(std::string("Reachability: forced ") + ReachabilityName(*forced));
}

void InterfaceReachability::ToggleOffline() {
    // The line says what the game now sees, not what the key meant: with --offline the run stays
    // offline whichever way the key goes.
    const NetworkReachability before = Status();
    if (toggled_) {
        forced_ = before_toggle_;
        toggled_ = false;
    } else {
        // May be empty, meaning nothing was forced; restoring it then hands Status() back to the
        // interfaces.
        before_toggle_ = forced_;
        forced_ = NetworkReachability::NotReachable;
        toggled_ = true;
    }
    const NetworkReachability after = Status();
    const char* why = forced_ == NetworkReachability::NotReachable && !toggled_ ? " (forced from the command line)"
                      : toggled_                                                  ? " (toggled)"
                                                                                  : " (no network)";
    if (after == NetworkReachability::NotReachable) {
        engine::Log::Info(std::string(before == after ? "Reachability: still offline" : "Reachability: offline") + why);
    } else {
        engine::Log::Info(std::string("Reachability: back online (") + ReachabilityName(after) + ")");
    }
}

}  // namespace services
