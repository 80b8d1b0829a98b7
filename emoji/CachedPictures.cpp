/*
 * Looks up downloaded pictures in the device's picture cache under a name derived from the
 * address. Without a cache, or when the address gives an empty name, a lookup is a miss and a
 * store does nothing.
 */
#include "emoji/CachedPictures.h"

#include <memory>
#include <optional>
#include <utility>

#include "emoji/PictureFetch.h"
#include "platform/services/device_services.h"
#include "platform/services/picture_cache.h"

namespace Emoji {

bool TakeCachedPicture(const std::string& url, FetchedPicture& picture) {
    services::PictureCache* cache = services::Devices().picture_cache;
    const std::string name = cache ? services::PictureCache::NameForUrl(url) : std::string();
    if (name.empty()) return false;
    std::optional<services::PictureCache::Hit> hit = cache->Load(name);
    if (!hit) return false;
    // `picture` is written only once the load has succeeded, so after a false return it still
    // holds what the caller had in it.
    picture.ok = true;
    picture.error.clear();
    picture.png = std::move(hit->png);
    picture.image = std::make_shared<const services::Image>(std::move(hit->image));
    return true;
}

void KeepPicture(const std::string& url, std::span<const std::uint8_t> png) {
    services::PictureCache* cache = services::Devices().picture_cache;
    const std::string name = cache ? services::PictureCache::NameForUrl(url) : std::string();
    if (!name.empty()) cache->Store(name, png);
}

bool IsPictureCached(const std::string& url) {
    services::PictureCache* cache = services::Devices().picture_cache;
    const std::string name = cache ? services::PictureCache::NameForUrl(url) : std::string();
    return !name.empty() && cache->Contains(name);
}

}  // namespace Emoji
