#include "emoji/Utilities.h"

namespace Emoji {
namespace {

// What `make play` serves; the app replaces it with its --picture-root.
std::string& Root() {
    static std::string root = "http://127.0.0.1:8765/";
    return root;
}

}  // namespace

void Utilities::SetRootUrl(std::string rootUrl) {
    Root() = std::move(rootUrl);
}

const std::string& Utilities::RootUrl() {
    return Root();
}

std::string Utilities::GetMixedEmojiUrl(std::string_view leftEmoji, std::string_view rightEmoji) {
    const std::string& root = Root();
    std::string url;
    url.reserve(root.size() + leftEmoji.size() + rightEmoji.size() + 5);
    url += root;
    url += leftEmoji;
    url += '_';
    url += rightEmoji;
    url += ".png";
    return url;
}

}  // namespace Emoji
