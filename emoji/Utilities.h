#pragma once

#include <string>
#include <string_view>

namespace Emoji {

class Utilities {
  public:
    // Root URL of the picture server, ending in "/". The app sets it from its command line at start;
    // like the rest of the game it is then read on the main thread only.
    static void SetRootUrl(std::string rootUrl);
    static const std::string& RootUrl();

    // root URL + leftEmoji + "_" + rightEmoji + ".png" (content/picture_address.h names pictures); the
    // arguments are expected in address form and are not converted.
    static std::string GetMixedEmojiUrl(std::string_view leftEmoji, std::string_view rightEmoji);
};

}  // namespace Emoji
