/*
 * Rewrites the paints and ids in SVG text by scanning the string, without parsing the XML.
 * Recolour finds each paint attribute, has ReadColour turn its value into 0..1 channels, and puts
 * the mapped colour back in place, through Hex when nothing followed the colour. RenameIds is a
 * separate pass over the same kind of text. ToHsl and ToRgb convert between the two colour forms.
 * No state is kept between calls.
 */
#include "server/svg_paint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace services {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Hsl ToHsl(Rgb c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    Hsl out{0, 0, (hi + lo) / 2};
    // Greys, black and white have no hue: h and s stay 0, and the divisions below never see a zero
    // spread.
    if (hi - lo < 1e-6f) return out;
    const float d = hi - lo;
    // Divides by the widest spread this lightness allows, so s stays within 0..1.
    out.s = out.l > 0.5f ? d / (2 - hi - lo) : d / (hi + lo);
    float h;
    // Hue is counted in sixths of the circle. Adding 6 before the fmod keeps hues between magenta
    // and red positive: (1, 0, 0.5) gives -0.5, then 5.5, so 330 degrees.
    if (hi == c.r)
        h = std::fmod((c.g - c.b) / d + 6, 6.0f);
    else if (hi == c.g)
        h = (c.b - c.r) / d + 2;
    else
        h = (c.r - c.g) / d + 4;
    out.h = h * 60;
    return out;
}

Rgb ToRgb(Hsl c) {
    const float chroma = (1 - std::abs(2 * c.l - 1)) * c.s;
    // Hues down to -360 degrees wrap too: -30 becomes 5.5, the same as 330.
    const float h = std::fmod(c.h / 60 + 6, 6.0f);
    const float x = chroma * (1 - std::abs(std::fmod(h, 2.0f) - 1));
    Rgb rgb;
    if (h < 1)
        rgb = {chroma, x, 0};
    else if (h < 2)
        rgb = {x, chroma, 0};
    else if (h < 3)
        rgb = {0, chroma, x};
    else if (h < 4)
        rgb = {0, x, chroma};
    else if (h < 5)
        rgb = {x, 0, chroma};
    else
        rgb = {chroma, 0, x};
    // Lifts the channels so that they centre on l: h 0, s 1, l 0.75 has chroma 0.5 and m 0.5,
    // giving (1, 0.5, 0.5).
    const float m = c.l - chroma / 2;
    return {rgb.r + m, rgb.g + m, rgb.b + m};
}

std::string Hex(Rgb c) {
    // Clamped so that an overshoot still takes two digits; `text` has room for just the seven
    // characters and the terminator.
    auto channel = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    char text[8];
    std::snprintf(text, sizeof(text), "#%02x%02x%02x", channel(c.r), channel(c.g), channel(c.b));
    return text;
}

std::optional<Rgb> ReadColour(std::string_view text, std::string& rest) {
    // Names and hex forms leave `rest` empty, which is how Recolour knows it may write plain hex.
    rest.clear();
    if (text == "white") return Rgb{1, 1, 1};
    if (text == "black") return Rgb{0, 0, 0};
    if (text == "gray") return Rgb{128 / 255.0f, 128 / 255.0f, 128 / 255.0f};
    if (text == "orange") return Rgb{1, 165 / 255.0f, 0};
    if (!text.empty() && text[0] == '#' && (text.size() == 4 || text.size() == 7)) {
        std::array<int, 6> d{};
        const std::size_t n = text.size() - 1;
        for (std::size_t i = 0; i < n; ++i) {
            d[i] = HexDigit(text[i + 1]);
            if (d[i] < 0) return std::nullopt;
        }
        // A short digit stands for itself twice, 16d + d: #f80 gives 255, 136, 0.
        if (n == 3) return Rgb{d[0] * 17 / 255.0f, d[1] * 17 / 255.0f, d[2] * 17 / 255.0f};
        return Rgb{(d[0] * 16 + d[1]) / 255.0f, (d[2] * 16 + d[3]) / 255.0f, (d[4] * 16 + d[5]) / 255.0f};
    }
    if (text.rfind("rgb", 0) == 0) {
        const std::size_t open = text.find('(');
        if (open == std::string_view::npos) return std::nullopt;
        float v[3];
        const char* p = text.data() + open + 1;
        const char* end = text.data() + text.size();
        for (float& channel : v) {
            while (p < end && (*p == ' ' || *p == ',')) ++p;
            char* after = nullptr;
            // strtof needs a terminated string and a view has no terminator, so at most 16
            // characters are copied for it.
            const std::string number(p, static_cast<std::size_t>(std::min<std::ptrdiff_t>(end - p, 16)));
            channel = std::strtof(number.c_str(), &after) / 255.0f;
            if (after == number.c_str()) return std::nullopt;
            p += after - number.c_str();
        }
        rest.assign(p, end);  // ", .96)" or ")"
        return Rgb{v[0], v[1], v[2]};
    }
    return std::nullopt;
}

std::string Recolour(std::string_view svg, const std::function<Rgb(Rgb)>& map) {
    static constexpr std::string_view kKeys[] = {"fill=\"", "stroke=\"", "stop-color=\""};
    std::string out;
    out.reserve(svg.size() + 64);
    std::size_t at = 0;
    // Where each key is next found; looked for again only once passed, so the text is read once.
    std::array<std::size_t, std::size(kKeys)> next{};
    for (std::size_t k = 0; k < next.size(); ++k) next[k] = svg.find(kKeys[k]);
    while (at < svg.size()) {
        std::size_t best = std::string_view::npos, key_size = 0;
        for (std::size_t k = 0; k < next.size(); ++k) {
            if (next[k] != std::string_view::npos && next[k] < at) next[k] = svg.find(kKeys[k], at);
            if (next[k] < best) best = next[k], key_size = kKeys[k].size();
        }
        // What lies before `at` is already in `out`, so leaving the loop here or at an unclosed
        // quote just copies the remaining text unchanged.
        if (best == std::string_view::npos) break;
        const std::size_t start = best + key_size;
        const std::size_t close = svg.find('"', start);
        if (close == std::string_view::npos) break;
        out.append(svg.substr(at, start - at));
        const std::string_view value = svg.substr(start, close - start);
        std::string rest;
        const auto colour = ReadColour(value, rest);
        // Values that are not plain colours, such as none or url(#id), are kept as they are.
        if (!colour) {
            out.append(value);
        } else if (rest.empty()) {
            out += Hex(map(*colour));
        } else {
            const Rgb mapped = map(*colour);
            char text[48];
            std::snprintf(text, sizeof(text), "rgba(%d, %d, %d", static_cast<int>(std::lround(mapped.r * 255)),
                          static_cast<int>(std::lround(mapped.g * 255)), static_cast<int>(std::lround(mapped.b * 255)));
            out += text;
            out += rest;
        }
        // Resumes on the closing quote, which the next append writes out.
        at = close;
    }
    out.append(svg.substr(at));
    return out;
}

std::string RenameIds(std::string_view svg, const std::string& prefix, char mark) {
    std::string out;
    out.reserve(svg.size() + 32);
    std::size_t at = 0;
    while (true) {
        // `prefix` must not be empty, or `at` would never move forward.
        const std::size_t found = svg.find(prefix, at);
        if (found == std::string_view::npos) break;
        out.append(svg.substr(at, found - at));
        // Only a prefix right after a quote or # begins an id or a reference. With prefix e1- and
        // mark b, id="e1-a" becomes id="be1-a" and url(#e1-a) becomes url(#be1-a).
        if (found > 0 && (svg[found - 1] == '"' || svg[found - 1] == '#')) out += mark;
        out += prefix;
        at = found + prefix.size();
    }
    out.append(svg.substr(at));
    return out;
}

}  // namespace services
