/*
 * Reads a configuration value's text as a boolean or a number, ignoring surrounding blanks and
 * giving no value when the text doesn't fit.
 */
#include "platform/services/vendors/remote_config_service.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

namespace services {
namespace {

std::string_view Trim(std::string_view text) {
    // The cast matters because isspace is undefined for negative char values, which non-ASCII
    // bytes can produce.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

std::optional<bool> ConfigValue::BooleanValue() const {
    // " Yes " becomes "yes" and reads as true, while text of blanks alone becomes empty and reads
    // as false.
    const std::string text = Lower(Trim(text_));
    if (text == "1" || text == "true" || text == "t" || text == "yes" || text == "y" || text == "on")
        return true;
    if (text.empty() || text == "0" || text == "false" || text == "f" || text == "no" || text == "n" ||
        text == "off") {
        return false;
    }
    return std::nullopt;
}

std::optional<double> ConfigValue::DoubleValue() const {
    std::string_view text = Trim(text_);
    // from_chars accepts a leading minus but not a plus, so "+5" needs its sign removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Parsing must consume everything: "12.9" gives 12.9, but "12.9s" stops at the "s" and gives
    // no value, as does a number out of range.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace services
