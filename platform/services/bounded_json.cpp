#include "platform/services/bounded_json.h"

#include "platform/engine/log.h"

#include <limits>
#include <vector>

namespace services {

bool CborShapeIsSound(std::span<const std::uint8_t> bytes, std::string& why) {
    constexpr std::uint64_t kIndefinite = std::numeric_limits<std::uint64_t>::max();
    const std::size_t size = bytes.size();
    std::size_t pos = 0;

    // Reads the argument of a header whose low five bits are `info`; false when cut short or
    // reserved. Sets `indefinite` for the "length follows as chunks" form.
    auto argument = [&](std::uint8_t info, std::uint64_t& value, bool& indefinite) {
        indefinite = false;
        if (info < 24) {
            value = info;
            return true;
        }
        if (info == 31) {
            indefinite = true;
            return true;
        }
        if (info > 27) return false;
        const std::size_t width = std::size_t{1} << (info - 24);
        if (size - pos < width) return false;
        value = 0;
        for (std::size_t i = 0; i < width; ++i) value = (value << 8) | bytes[pos++];
        return true;
    };

    // Items still expected by each open container, the document itself at the bottom.
    std::vector<std::uint64_t> expected{1};
    while (!expected.empty()) {
        if (expected.back() == 0) {
            expected.pop_back();
            continue;
        }
        if (pos >= size) {
            why = "the record is cut short";
            return false;
        }
        const std::uint8_t head = bytes[pos++];
        if (head == 0xFF) {  // "break": ends the innermost container of unknown length
            if (expected.back() != kIndefinite) {
                why = "a stray end marker";
                return false;
            }
            expected.pop_back();
            continue;
        }
        if (expected.back() != kIndefinite) --expected.back();

        const int major = head >> 5;
        std::uint64_t value = 0;
        bool indefinite = false;
        if (!argument(head & 0x1F, value, indefinite) || (indefinite && (major < 2 || major == 6))) {
            why = "a damaged header";
            return false;
        }
        const std::uint64_t left = size - pos;
        switch (major) {
            case 2:  // bytes
            case 3:  // text
                if (indefinite) {
                    expected.push_back(kIndefinite);
                } else if (value > left) {
                    why = "a string claims more bytes than the record holds";
                    return false;
                } else {
                    pos += static_cast<std::size_t>(value);
                }
                break;
            case 4:  // array: every item takes at least one byte
                if (!indefinite && value > left) {
                    why = "an array claims more items than the record holds";
                    return false;
                }
                expected.push_back(indefinite ? kIndefinite : value);
                break;
            case 5:  // map: every member takes at least two bytes
                if (!indefinite && value > left / 2) {
                    why = "a map claims more members than the record holds";
                    return false;
                }
                expected.push_back(indefinite ? kIndefinite : value * 2);
                break;
            case 6:  // a tag wraps the one item after it
                expected.push_back(1);
                break;
            default:  // integers, simple values and floats: the argument was all of it
                break;
        }
        if (expected.size() > static_cast<std::size_t>(kMaxJsonDepth) + 1) {
            why = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return false;
        }
    }
    if (pos != size) {
        why = "bytes after the end of the record";
        return false;
    }
    return true;
}

}  // namespace services

namespace services {

MemberDamage::MemberDamage(std::string where, int max_lines) : where_(std::move(where)), max_lines_(max_lines) {}

MemberDamage::~MemberDamage() {
    if (count_ > max_lines_) {
        engine::Log::Error(where_ + ": " + std::to_string(count_ - max_lines_) + " more damaged member(s)");
    }
}

void MemberDamage::Report(std::string_view member, std::string_view what, std::string_view wanted) {
    Report(std::string(member) + " is " + std::string(what) + ", not " + std::string(wanted) +
           "; using the default");
}

void MemberDamage::Report(std::string_view text) {
    if (++count_ <= max_lines_) engine::Log::Error(where_ + ": " + std::string(text));
}

}  // namespace services
