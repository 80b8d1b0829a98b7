#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Emoji {

struct FetchedPicture;

// The mixed pictures downloaded before, by address (the device's picture cache; none in a run
// without one). A merge, a hint and a prefetch ask here before the network, so a picture comes
// down once and a cached pair can be made without a connection.

// Fills `picture` from the cache and returns true when the address's picture is there and whole.
bool TakeCachedPicture(const std::string& url, FetchedPicture& picture);
// Keeps a downloaded picture's PNG for the next time it is asked for.
void KeepPicture(const std::string& url, std::span<const std::uint8_t> png);
// The address's picture is in the cache (not read: a damaged file is found when it is taken).
bool IsPictureCached(const std::string& url);

}  // namespace Emoji
