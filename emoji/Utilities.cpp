/*
 * Keeps one root URL for the whole process and builds picture addresses by joining a file name
 * directly onto it, adding no slash.
 */
#include "emoji/Utilities.h"

#include "content/picture_address.h"

namespace Emoji {
namespace {

// What `make play` serves; the app replaces it with its --picture-root.
std::string& Root() {
    static std::string root = content::LocalPictureRoot();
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
    // Sized once for both parts: std::copy returns the position just past the root, where the name
    // is written in place.
    std::string url(root.size() + content::PictureFileNameSize(leftEmoji, rightEmoji), '\0');
    content::WritePictureFileName(leftEmoji, rightEmoji, std::copy(root.begin(), root.end(), url.data()));
    return url;
}

}  // namespace Emoji
