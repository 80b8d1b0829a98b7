/*
 * Builds the picture server's root address, rewrites an emoji name into address form, and cuts a
 * picture file name into two views that point into the caller's text.
 */
#include "content/picture_address.h"

namespace content {

std::string LocalPictureRoot(int port) {
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

std::string AddressFormOfName(std::string_view name) {
    std::string form(name.size(), '\0');
    detail::CopyNameAsAddress(name, form.data());
    return form;
}

std::optional<std::pair<std::string_view, std::string_view>> SplitPictureFileName(std::string_view name) {
    if (name.size() <= kPictureNameExtension.size() || !name.ends_with(kPictureNameExtension)) {
        return std::nullopt;
    }
    name.remove_suffix(kPictureNameExtension.size());
    const std::size_t join = name.find(kPictureNameJoin);
    // A second join would leave the halves ambiguous, so "a_b_c.png" gives nothing, while "_.png"
    // passes with two empty halves.
    if (join == std::string_view::npos || name.find(kPictureNameJoin, join + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    return std::pair{name.substr(0, join), name.substr(join + 1)};
}

}  // namespace content
