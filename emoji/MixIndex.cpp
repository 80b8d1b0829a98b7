/*
 * Answers questions about emoji pairs by walking the menu catalogues and asking the pair table
 * which pairs have a picture. It keeps no state: the caller's MixWorld brings the catalogues, the
 * pairs and the optional `made` and `pageOpen` callbacks. The mix list and the surprise pick share
 * the same tests for listed, made and open, so they agree on what a pair is.
 */
#include "emoji/MixIndex.h"

#include <cstddef>

namespace Emoji {

namespace {

// The four first pages are always there; the extra ones only once the player has them.
constexpr int kFirstExtraPage = 4;

// A negative page, as PageOfEmoji gives for an unknown emoji, counts as closed; without a
// `pageOpen` callback every other page is open.
bool PiecesOpen(const MixWorld& world, int pageA, int pageB) {
    const auto open = [&](int page) { return page >= 0 && (!world.pageOpen || world.pageOpen(page)); };
    return open(pageA) && open(pageB);
}

bool Made(const MixWorld& world, TypeEmoji a, TypeEmoji b) {
    return world.made && world.made(a, b);
}

}  // namespace

// The lowest page wins if an emoji is on several.
int PageOfEmoji(const EmojiCatalogues& pages, TypeEmoji emoji) {
    for (int page = 0; page < kMenuPageCount; ++page) {
        const EmojiDataContainer* catalogue = pages.Page(page);
        if (catalogue && catalogue->Datas.Contains(emoji)) return page;
    }
    return -1;
}

std::vector<TypeEmoji> MenuOrder(const EmojiCatalogues& pages) {
    std::vector<TypeEmoji> order;
    for (int page = 0; page < kMenuPageCount; ++page) {
        const EmojiDataContainer* catalogue = pages.Page(page);
        if (!catalogue) continue;
        for (const auto& [emoji, glyph] : catalogue->Datas) order.push_back(emoji);
    }
    return order;
}

bool IsListedPair(const PairData& pairs, TypeEmoji a, TypeEmoji b) {
    return pairs.HasPicture(a, b) || pairs.HasPicture(b, a);
}

// Falls back to (b, a) unchecked, so the pair must already have passed IsListedPair.
Recipe MergeOrder(const PairData& pairs, TypeEmoji a, TypeEmoji b) {
    return pairs.HasPicture(a, b) ? Recipe(a, b) : Recipe(b, a);
}

std::vector<Mix> MixesOf(const MixWorld& world, TypeEmoji base) {
    std::vector<Mix> mixes;
    const int basePage = PageOfEmoji(world.pages, base);
    for (int page = 0; page < kMenuPageCount; ++page) {
        const EmojiDataContainer* catalogue = world.pages.Page(page);
        if (!catalogue) continue;
        for (const auto& [partner, glyph] : catalogue->Datas) {
            if (!IsListedPair(world.pairs, base, partner)) continue;
            // Closed pages stay in the list, only flagged.
            mixes.push_back({partner, page, Made(world, base, partner), PiecesOpen(world, basePage, page)});
        }
    }
    return mixes;
}

std::optional<Recipe> PickSurprisePair(const MixWorld& world, std::mt19937& random) {
    struct Candidate {
        TypeEmoji a;
        TypeEmoji b;
    };
    std::vector<Candidate> candidates;
    std::vector<double> weights;
    std::vector<std::pair<TypeEmoji, int>> pieces;
    for (int page = 0; page < kMenuPageCount; ++page) {
        if (!PiecesOpen(world, page, page)) continue;
        const EmojiDataContainer* catalogue = world.pages.Page(page);
        if (!catalogue) continue;
        for (const auto& [emoji, glyph] : catalogue->Datas) pieces.emplace_back(emoji, page);
    }
    // Each unordered pair once (an emoji with itself included).
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Starting at i keeps self-pairs and skips mirrored ones: three pieces give 6 pairs, not
        // 9.
        for (std::size_t j = i; j < pieces.size(); ++j) {
            const auto [a, pageA] = pieces[i];
            const auto [b, pageB] = pieces[j];
            if (!IsListedPair(world.pairs, a, b) || Made(world, a, b)) continue;
            candidates.push_back({a, b});
            // One piece from page 4 or later is enough to change the weight.
            const bool unlocked = pageA >= kFirstExtraPage || pageB >= kFirstExtraPage;
            weights.push_back(unlocked ? kUnlockedPageWeight : 1.0);
        }
    }
    // An empty distribution still yields index 0, which would read past the empty candidates.
    if (candidates.empty()) return std::nullopt;
    // Weights are relative and share indices with `candidates`: weights 1, 1 and w pick the last
    // with chance w/(2+w).
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    const Candidate& chosen = candidates[pick(random)];
    // Candidates are in menu order, which may be the order without a picture.
    return MergeOrder(world.pairs, chosen.a, chosen.b);
}

}  // namespace Emoji
