// The mixed emojis' sheet: eight rows of eight listed pairs, a row per kind of pair, so that every rule
// of the composer can be looked at side by side:
//   rows 1-2  face + face      the left face's head and eyes with the right face's mouth
//   row 3     face + other     the face holds the other
//   row 4     other + face     the face in the other's colours, wearing it
//   rows 5-6  other + other    the left one in the right one's colours with the right one as a badge,
//                              or (alike colours) the right one set in front of the left
//   rows 7-8  an emoji with itself (faces, then others)
// Pairs are taken evenly from each kind's list in the pair data's order, so the sheet is the same on
// every run. Under each mix its two ingredients, small, left then right.
#include "tools/contact_sheet/mix_sheet.h"

#include "content/content_dir.h"
#include "platform/services/png_codec.h"
#include "server/mix_composer.h"
#include "server/pair_data.h"
#include "server/vector_art.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <vector>

namespace {

using services::CodePoints;
using services::Image;
using services::MixRule;

void Blit(Image& sheet, const Image& picture, int left, int top) {
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* in = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
            std::uint8_t* out = &sheet.rgba[(static_cast<std::size_t>(top + y) * sheet.width + left + x) * 4];
            const int alpha = in[3];
            for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>((in[c] * alpha + out[c] * (255 - alpha)) / 255);
        }
    }
}

void Fill(Image& sheet, int left, int top, int width, int height, std::uint32_t rgb) {
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            std::uint8_t* out = &sheet.rgba[(static_cast<std::size_t>(y) * sheet.width + x) * 4];
            out[0] = static_cast<std::uint8_t>(rgb >> 16), out[1] = static_cast<std::uint8_t>(rgb >> 8);
            out[2] = static_cast<std::uint8_t>(rgb), out[3] = 255;
        }
    }
}

// `count` entries spread evenly over `from`.
std::vector<std::pair<CodePoints, CodePoints>> Spread(const std::vector<std::pair<CodePoints, CodePoints>>& from,
                                                      std::size_t count) {
    std::vector<std::pair<CodePoints, CodePoints>> out;
    for (std::size_t i = 0; i < count && i < from.size(); ++i) out.push_back(from[i * from.size() / count]);
    return out;
}

}  // namespace

bool MixSheet(const std::string& path, int cell) {
    const services::VectorArt art = services::VectorArt::Load(content::ContentPath("emoji/vectors.json"));
    const services::PairData pairs = services::PairData::Load(content::ContentPath("emoji/pair_data.json"));
    if (!art.Loaded() || pairs.Size() == 0) return false;
    services::MixComposer composer(art);

    std::map<int, std::vector<std::pair<CodePoints, CodePoints>>> by_kind;  // row group -> pairs
    for (const auto& pair : pairs.Pairs()) {
        const auto rule = composer.RuleFor(pair.first, pair.second);
        if (!rule) continue;
        const bool face = art.Find(pair.first)->face;
        const int group = *rule == MixRule::FaceFace      ? 0
                          : *rule == MixRule::FaceHolds   ? 1
                          : *rule == MixRule::FaceDressed ? 2
                          : *rule == MixRule::Recoloured  ? 3
                          : *rule == MixRule::Stacked     ? 4
                          : face                          ? 5
                                                          : 6;
        by_kind[group].push_back(pair);
    }
    std::vector<std::pair<CodePoints, CodePoints>> chosen;
    auto take = [&](int group, std::size_t count) {
        for (auto& pair : Spread(by_kind[group], count)) chosen.push_back(std::move(pair));
    };
    take(0, 16);
    take(1, 8);
    take(2, 8);
    const std::size_t stacked = std::min<std::size_t>(4, by_kind[4].size());
    take(3, 16 - stacked);
    take(4, stacked);
    take(5, 8);
    take(6, 8);

    constexpr int kColumns = 8;
    const int gap = cell / 16, small = cell / 4;
    const int cell_height = cell + small + 2 * gap;
    const int rows = static_cast<int>((chosen.size() + kColumns - 1) / kColumns);
    Image sheet{kColumns * (cell + gap) + gap, rows * (cell_height + gap) + gap, {}};
    sheet.rgba.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 255);
    Fill(sheet, 0, 0, sheet.width, sheet.height, 0xfaecd6);
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const int left = gap + static_cast<int>(i % kColumns) * (cell + gap);
        const int top = gap + static_cast<int>(i / kColumns) * (cell_height + gap);
        Fill(sheet, left, top, cell, cell_height, 0xfff7ea);
        const auto& [a, b] = chosen[i];
        if (const auto mix = composer.DrawMix(a, b, cell)) Blit(sheet, *mix, left, top);
        if (const auto first = composer.DrawBase(a, small)) Blit(sheet, *first, left + cell / 2 - small - gap, top + cell + gap);
        if (const auto second = composer.DrawBase(b, small)) Blit(sheet, *second, left + cell / 2 + gap, top + cell + gap);
    }
    const auto png = services::EncodePng(sheet);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(file);
}
