#include "platform/services/vendors/stand_in_ad_settings.h"

#include <charconv>
#include <string>

namespace services {

// Matching is exact and case-sensitive: "EEA" is refused.
bool ParseRegion(std::string_view text, StandInAdSettings::Region& out) {
    if (text == "eea") {
        out = StandInAdSettings::Region::Eea;
    } else if (text == "other") {
        out = StandInAdSettings::Region::Other;
    } else {
        return false;
    }
    return true;
}

bool ParseFormAnswer(std::string_view text, StandInAdSettings::FormAnswer& out) {
    using Answer = StandInAdSettings::FormAnswer;
    if (text == "player") {
        out = Answer::Player;
    } else if (text == "accept") {
        out = Answer::Accept;
    } else if (text == "decline") {
        out = Answer::Decline;
    } else if (text == "never") {
        out = Answer::Never;
    } else {
        return false;
    }
    return true;
}

bool ParseNetworkInit(std::string_view text, StandInAdSettings::NetworkInit& out) {
    using Init = StandInAdSettings::NetworkInit;
    if (text == "ok") {
        out = Init::Ok;
    } else if (text == "fail") {
        out = Init::Fail;
    } else if (text == "never") {
        out = Init::Never;
    } else {
        return false;
    }
    return true;
}

// Splits at the first dash: "0.002-0.03" gives 0.002 and 0.03. A leading minus leaves the left
// part empty and fails, and "1e-3-1" fails because the left part is "1e".
bool ParseRevenueRange(std::string_view text, double& min, double& max) {
    const auto dash = text.find('-');
    if (dash == std::string_view::npos) return false;
    double low = 0;
    double high = 0;
    const std::string_view left = text.substr(0, dash);
    const std::string_view right = text.substr(dash + 1);
    const auto a = std::from_chars(left.data(), left.data() + left.size(), low);
    const auto b = std::from_chars(right.data(), right.data() + right.size(), high);
    // Both parts must be consumed to the end, so spaces or units such as "0.03usd" are refused.
    if (a.ec != std::errc() || a.ptr != left.data() + left.size()) return false;
    if (b.ec != std::errc() || b.ptr != right.data() + right.size()) return false;
    // Equal bounds pass and mean a fixed revenue.
    if (low < 0 || high < low) return false;
    min = low;
    max = high;
    return true;
}

}  // namespace services
