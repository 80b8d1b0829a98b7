#pragma once

// Where the game finds a mixed picture and how the picture server names one. The game writes these
// names and the server parses them; both build on this file, so the two cannot drift apart.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace content {

// The port a local picture server listens on unless told otherwise: the server's default, the
// game's built-in picture root and `make play` all read this one.
inline constexpr int kPictureServerPort = 8765;

// A picture is named after its two emojis, left first: "u1f600_u1f3d6-ufe0f.png". Each emoji is in
// address form, its code points as "u" + lower-case hex joined by "-".
inline constexpr char kAddressMark = 'u';
inline constexpr char kAddressJoin = '-';
inline constexpr char kPictureNameJoin = '_';
inline constexpr std::string_view kPictureNameExtension = ".png";

// The game's own emoji names join code points with "_" ("u1f3d6_ufe0f"), which would collide with
// the join of the two halves of a picture name; their address form uses "-" instead.
inline constexpr char kEmojiNameJoin = '_';

// The "http://127.0.0.1:<port>/" root under which a local picture server serves its pictures.
std::string LocalPictureRoot(int port = kPictureServerPort);

constexpr std::size_t PictureFileNameSize(std::string_view left, std::string_view right) {
    return left.size() + 1 + right.size() + kPictureNameExtension.size();
}

namespace detail {

template <typename CopyEmoji>
char* WritePictureFileName(std::string_view left, std::string_view right, char* out, CopyEmoji copy) {
    out = copy(left, out);
    *out++ = kPictureNameJoin;
    out = copy(right, out);
    return std::copy(kPictureNameExtension.begin(), kPictureNameExtension.end(), out);
}

inline char* CopyAsGiven(std::string_view emoji, char* out) {
    return std::copy(emoji.begin(), emoji.end(), out);
}

inline char* CopyNameAsAddress(std::string_view name, char* out) {
    for (char c : name) *out++ = c == kEmojiNameJoin ? kAddressJoin : c;
    return out;
}

}  // namespace detail

// Writes the picture name of two emojis already in address form at `out`, which has room for
// PictureFileNameSize(left, right), and returns the end. Nothing is converted: what is given is named.
inline char* WritePictureFileName(std::string_view left, std::string_view right, char* out) {
    return detail::WritePictureFileName(left, right, out, detail::CopyAsGiven);
}

// The same for two of the game's emoji names, turned into address form on the way. The names and
// their address forms have the same length, so PictureFileNameSize holds for both.
inline char* WritePictureFileNameOfNames(std::string_view left_name, std::string_view right_name, char* out) {
    return detail::WritePictureFileName(left_name, right_name, out, detail::CopyNameAsAddress);
}

// "u1f3d6_ufe0f" to "u1f3d6-ufe0f".
std::string AddressFormOfName(std::string_view name);

// The two emojis of a picture name, as written (not yet checked as address forms); nothing unless it
// ends in the extension and has exactly one join.
std::optional<std::pair<std::string_view, std::string_view>> SplitPictureFileName(std::string_view name);

}  // namespace content
