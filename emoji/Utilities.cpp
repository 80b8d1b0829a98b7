#include "emoji/Utilities.h"

#include <mutex>

namespace Emoji {
namespace {

std::mutex& RootMutex() {
    static std::mutex mutex;
    return mutex;
}

// What `make play` serves; the app replaces it with its --picture-root.
std::string& Root() {
    static std::string root = "http://127.0.0.1:8765/";
    return root;
}

}  // namespace

void Utilities::SetRootUrl(std::string rootUrl) {
    std::lock_guard lock(RootMutex());
    Root() = std::move(rootUrl);
}

std::string Utilities::RootUrl() {
    std::lock_guard lock(RootMutex());
    return Root();
}

std::string Utilities::GetMixedEmojiUrl(std::string_view leftEmoji, std::string_view rightEmoji) {
    std::string url = RootUrl();
    url.reserve(url.size() + leftEmoji.size() + rightEmoji.size() + 5);
    url += leftEmoji;
    url += '_';
    url += rightEmoji;
    url += ".png";
    return url;
}

}  // namespace Emoji

