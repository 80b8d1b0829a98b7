/*
 * Converts SoundType values to names and back by array index.
 */
#include "content/SoundType.h"

#include <array>

namespace {

// The names expand from the list that also makes the enum, so index and value agree. A list longer
// than kSoundTypeCount does not compile.
constexpr std::array<std::string_view, kSoundTypeCount> kNames = {
#define SOUND_TYPE_NAME(name) #name,
    SOUND_TYPE_LIST(SOUND_TYPE_NAME)
#undef SOUND_TYPE_NAME
};

}  // namespace

std::string_view SoundTypeName(SoundType type) {
    const auto value = static_cast<std::int32_t>(type);
    if (value < 0 || value >= kSoundTypeCount) return {};
    return kNames[static_cast<std::size_t>(value)];
}

std::optional<SoundType> SoundTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<SoundType>(i);
    }
    return std::nullopt;
}
