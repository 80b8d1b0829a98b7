// The batcher gathers shapes into as few geometry calls as their states allow, moving a shape into
// an earlier batch of its state only past shapes it shares no pixel with, and cuts rects to their
// clip on the CPU. A broken batcher either makes more calls than the screen needs or changes the
// picture: both are checked here, the picture by painting shapes on a grid in the order they were
// given and in the order the batches draw them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/sdl/draw_batcher.h"

namespace engine {
namespace {

// Stand-ins for textures: the batcher only compares them.
std::array<int, 3> texture_slots;
SDL_Texture* TextureNo(int n) {
    return reinterpret_cast<SDL_Texture*>(&texture_slots[static_cast<std::size_t>(n)]);
}

const BatchState kFill = BatchState::Of(nullptr, true);
const BatchState kBlendedFill = BatchState::Of(nullptr, false);
const BatchState kAtlas = BatchState::Of(TextureNo(0), false);
const BatchState kOther = BatchState::Of(TextureNo(1), false);

void AddBox(DrawBatcher& batcher, const BatchState& state, PixelBox box, std::uint8_t tag = 0) {
    batcher.AddRect(state, box, {}, {tag, 0, 0, 255}, nullptr);
}

// The states of the batches in the order they draw.
std::vector<BatchState> States(const DrawBatcher& batcher) {
    std::vector<BatchState> states;
    for (const DrawBatcher::Batch& batch : batcher.Batches()) states.push_back(batch.state);
    return states;
}

TEST(DrawBatcher, CellsOfAFillAndAGlyphEachTakeTwoCallsInAll) {
    // A library page: six by three cells, each a plain fill with its glyph over it, apart.
    DrawBatcher batcher;
    batcher.Clear();
    for (int i = 0; i < 18; ++i) {
        const float x = 10 + 74 * static_cast<float>(i % 6);
        const float y = 500 + 78 * static_cast<float>(i / 6);
        AddBox(batcher, kFill, {x, y, x + 72, y + 72});
        AddBox(batcher, kAtlas, {x + 3, y + 4, x + 70, y + 67});
    }
    batcher.Build();
    EXPECT_EQ(States(batcher), (std::vector<BatchState>{kFill, kAtlas}));
    EXPECT_EQ(batcher.ShapeCount(), 36u);
    // Each batch keeps its shapes in the order they came.
    ASSERT_EQ(batcher.Batches()[1].boxes.size(), 18u);
    EXPECT_EQ(batcher.Batches()[1].boxes[0].x0, 13.f);
    EXPECT_EQ(batcher.Batches()[1].boxes[17].x0, 10 + 74 * 5 + 3.f);
    EXPECT_EQ(batcher.Batches()[1].indices.size(), 18u * 6);
    EXPECT_EQ(batcher.Batches()[1].vertices.size(), 18u * 4);

    // Cleared, the next frame starts with no batch.
    batcher.Clear();
    EXPECT_TRUE(batcher.Batches().empty());
    EXPECT_EQ(batcher.ShapeCount(), 0u);
}

TEST(DrawBatcher, AShapeNeverMovesPastOneItOverlaps) {
    // See-through fills, which hide nothing, so only the order is at stake.
    const BatchState fill = kBlendedFill;
    const Tint see_through{255, 255, 255, 128};
    struct Case {
        const char* what;
        PixelBox third;  // a fill after a fill at (0,0)-(100,100) and a glyph at (40,40)-(60,60)
        std::vector<BatchState> batches;
    };
    const Case cases[] = {
        {"over the glyph: a batch of its own after it", {50, 50, 150, 150}, {fill, kAtlas, fill}},
        {"apart from the glyph: joins the first fill", {200, 0, 300, 100}, {fill, kAtlas}},
        {"touching the glyph's edge only: shares no pixel, joins", {60, 40, 80, 60}, {fill, kAtlas}},
        {"one pixel into the glyph: after it", {59, 40, 80, 60}, {fill, kAtlas, fill}},
    };
    for (const Case& c : cases) {
        DrawBatcher batcher;
        batcher.AddRect(fill, {0, 0, 100, 100}, {}, see_through, nullptr);
        AddBox(batcher, kAtlas, {40, 40, 60, 60});
        batcher.AddRect(fill, c.third, {}, see_through, nullptr);
        batcher.Build();
        EXPECT_EQ(States(batcher), c.batches) << c.what;
    }
    // An opaque fill one pixel into the glyph down its whole side hides that column instead: the
    // glyph is cut, and the fill no longer needs to wait for it.
    DrawBatcher batcher;
    AddBox(batcher, kFill, {0, 0, 100, 100});
    AddBox(batcher, kAtlas, {40, 40, 60, 60});
    AddBox(batcher, kFill, {59, 40, 80, 60});
    batcher.Build();
    EXPECT_EQ(States(batcher), (std::vector<BatchState>{kFill, kAtlas}));
    EXPECT_EQ(batcher.Batches()[1].boxes[0], (PixelBox{40, 40, 59, 60}));
}

TEST(DrawBatcher, ReorderedBatchesPaintTheSamePictureAsTheGivenOrder) {
    // Random rects of four states, many overlapping, painted on a grid by a tag: in the given
    // order, and in the batches' order. Any shape moved past one it overlaps, or cut where no
    // later opaque fill covers it, changes a cell.
    constexpr int kSide = 64;
    const BatchState states[] = {kFill, kBlendedFill, kAtlas, kOther};
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        DrawBatcher batcher;
        std::vector<int> given(kSide * kSide, 0);
        const int shapes = 20 + static_cast<int>(random() % 60);
        for (int n = 1; n <= shapes; ++n) {
            // Up to 24 a side: some opaque fills are large enough to hide what is under them, whole,
        // across, or as a hole in the middle.
            const int w = 1 + static_cast<int>(random() % 24);
            const int h = 1 + static_cast<int>(random() % 24);
            const int x = static_cast<int>(random() % (kSide - w));
            const int y = static_cast<int>(random() % (kSide - h));
            // The tag rides in the colour; the texture coordinates are the grid's own, so every
            // piece a rect is cut into must sample where the whole rect would.
            const PixelBox rect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w),
                                static_cast<float>(y + h)};
            batcher.AddRect(states[random() % 4], rect, {rect.x0, rect.y0, rect.x1, rect.y1},
                            {static_cast<std::uint8_t>(n), 0, 0, 255}, nullptr);
            for (int yy = y; yy < y + h; ++yy)
                for (int xx = x; xx < x + w; ++xx) given[yy * kSide + xx] = n;
        }
        batcher.Build();
        std::vector<int> batched(kSide * kSide, 0);
        for (const DrawBatcher::Batch& batch : batcher.Batches()) {
            for (std::size_t s = 0; s < batch.boxes.size(); ++s) {
                const PixelBox& box = batch.boxes[s];
                const BatchVertex* corners = &batch.vertices[s * 4];
                const int tag = corners[0].color.r;
                EXPECT_FLOAT_EQ(corners[0].u, box.x0);
                EXPECT_FLOAT_EQ(corners[0].v, box.y0);
                EXPECT_FLOAT_EQ(corners[2].u, box.x1);
                EXPECT_FLOAT_EQ(corners[2].v, box.y1);
                for (int yy = static_cast<int>(box.y0); yy < static_cast<int>(box.y1); ++yy)
                    for (int xx = static_cast<int>(box.x0); xx < static_cast<int>(box.x1); ++xx)
                        batched[yy * kSide + xx] = tag;
            }
        }
        ASSERT_EQ(batched, given) << "round " << round;
        EXPECT_LE(batcher.Batches().size(), static_cast<std::size_t>(shapes));
    }
}

TEST(DrawBatcher, WhatLaterOpaqueFillsCoverIsNotDrawn) {
    // A card's shadow strip, then the card's edge and middle drawn over most of it.
    {
        DrawBatcher batcher;
        batcher.AddRect(kAtlas, {42, 496, 498, 523}, {0, 0, 1, 1}, {}, nullptr);
        AddBox(batcher, kFill, {42, 501, 498, 518});
        AddBox(batcher, kFill, {42, 518, 498, 867});
        batcher.Build();
        ASSERT_EQ(batcher.ShapeCount(), 3u);
        EXPECT_EQ(batcher.CutCount(), 1u);
        EXPECT_EQ(batcher.HiddenCount(), 0u);
        // Only the strip's first five rows show, and they sample the texture where they did.
        const DrawBatcher::Batch& strip = batcher.Batches()[0];
        ASSERT_EQ(strip.state, kAtlas);
        EXPECT_EQ(strip.boxes[0], (PixelBox{42, 496, 498, 501}));
        EXPECT_FLOAT_EQ(strip.vertices[2].v, 5.f / 27);
    }
    struct Case {
        const char* what;
        BatchState state;
        PixelBox cover;
        Tint color;
        std::vector<PixelBox> left;  // what is left of the rect (0, 0)-(100, 100); none: left out
    };
    const Case cases[] = {
        {"covered whole", kFill, {-10, -10, 110, 110}, {}, {}},
        {"covered across the top", kFill, {0, 0, 100, 40}, {}, {{0, 40, 100, 100}}},
        {"covered down the right side", kFill, {60, -5, 120, 105}, {}, {{0, 0, 60, 100}}},
        {"covered in the middle: a frame of four pieces around the hole",
         kFill,
         {20, 20, 80, 80},
         {},
         {{0, 0, 100, 20}, {0, 80, 100, 100}, {0, 20, 20, 80}, {80, 20, 100, 80}}},
        {"covered over a corner: two pieces", kFill, {60, 50, 130, 130}, {}, {{0, 0, 100, 50}, {0, 50, 60, 100}}},
        {"a cover reaching in too little to be worth pieces", kFill, {90, 40, 130, 60}, {}, {{0, 0, 100, 100}}},
        {"a see-through fill hides nothing",
         kBlendedFill,
         {0, 0, 100, 40},
         {255, 255, 255, 200},
         {{0, 0, 100, 100}}},
        {"a picture hides nothing", kAtlas, {0, 0, 100, 40}, {}, {{0, 0, 100, 100}}},
        {"a fill off whole pixels hides nothing", kFill, {0, 0, 100, 40.5f}, {}, {{0, 0, 100, 100}}},
        {"a fill too small to look at", kFill, {0, 0, 100, 2}, {}, {{0, 0, 100, 100}}},
    };
    for (const Case& c : cases) {
        DrawBatcher batcher;
        batcher.AddRect(kOther, {0, 0, 100, 100}, {0, 0, 1, 1}, {}, nullptr);
        batcher.AddRect(c.state, c.cover, {}, c.color, nullptr);
        batcher.Build();
        const bool shown = !c.left.empty();
        EXPECT_EQ(batcher.HiddenCount(), shown ? 0u : 1u) << c.what;
        ASSERT_EQ(batcher.ShapeCount(), shown ? 2u : 1u) << c.what;
        if (shown) {
            // The rect's pieces come first, in one batch; the cover after them.
            EXPECT_EQ(batcher.Batches()[0].boxes, c.left) << c.what;
            const bool whole = c.left.size() == 1 && c.left[0] == PixelBox{0, 0, 100, 100};
            EXPECT_EQ(batcher.CutCount(), whole ? 0u : 1u) << c.what;
        }
    }
    // A fill drawn before a shape hides none of it; a turned shape is left out only when covered whole.
    {
        DrawBatcher batcher;
        AddBox(batcher, kFill, {0, 0, 100, 100});
        AddBox(batcher, kAtlas, {10, 10, 20, 20});
        const std::vector<BatchVertex> inside{{30, 30, {}, 0, 0}, {60, 30, {}, 1, 0}, {30, 60, {}, 0, 1}};
        const std::vector<BatchVertex> across{{80, 30, {}, 0, 0}, {130, 30, {}, 1, 0}, {80, 60, {}, 0, 1}};
        batcher.AddTriangles(kOther, inside, std::vector<int>{0, 1, 2}, nullptr);
        batcher.AddTriangles(kOther, across, std::vector<int>{0, 1, 2}, nullptr);
        AddBox(batcher, kFill, {25, 25, 100, 70});
        batcher.Build();
        EXPECT_EQ(batcher.HiddenCount(), 1u);
        // Only the first fill is cut, around the last one; the picture drawn after it stays whole.
        EXPECT_EQ(batcher.CutCount(), 1u);
        EXPECT_EQ(batcher.ShapeCount(), 4u);
        EXPECT_EQ(batcher.Batches()[0].boxes,
                  (std::vector<PixelBox>{{0, 0, 100, 25}, {0, 70, 100, 100}, {0, 25, 25, 70}}));
    }
}

TEST(DrawBatcher, LooksBackOnlySoFarAndPastSoManyShapes) {
    // Alternating states far more often than the look-back: a shape that would join the first
    // batch finds it out of reach and starts a new one.
    DrawBatcher batcher;
    AddBox(batcher, kFill, {0, 0, 1, 1});
    for (std::size_t i = 0; i < DrawBatcher::kLookBack; ++i) {
        // Each its own state: two textures alternating, never adjacent to the same one...
        AddBox(batcher, i % 2 == 0 ? kAtlas : kOther, {10, 10, 20, 20});
    }
    // ...and overlapping, so none joins another; then a fill far from them all.
    AddBox(batcher, kFill, {100, 100, 101, 101});
    batcher.Build();
    EXPECT_EQ(batcher.Batches().size(), DrawBatcher::kLookBack + 2);
    EXPECT_EQ(batcher.Batches().back().state, kFill);

    // Nor past more shapes than its budget, even when it overlaps none of them.
    DrawBatcher crowded;
    AddBox(crowded, kFill, {0, 0, 1, 1});
    for (std::size_t i = 0; i <= DrawBatcher::kScanBudget; ++i) {
        const float x = 2 * static_cast<float>(i % 100);
        const float y = 2 * static_cast<float>(i / 100);
        AddBox(crowded, kAtlas, {x, y + 10, x + 1, y + 11});
    }
    AddBox(crowded, kFill, {1, 11, 2, 12});  // between the glyphs, over none
    crowded.Build();
    EXPECT_EQ(States(crowded), (std::vector<BatchState>{kFill, kAtlas, kFill}));
}

TEST(DrawBatcher, RectsAreCutToTheirClipWithTheirTextureCoordinates) {
    const PixelBox clip{100, 100, 200, 200};
    struct Case {
        const char* what;
        PixelBox rect;
        bool drawn;
        PixelBox box;
        UvRect uv;
    };
    // Each rect draws texture coordinates 0..1 across it.
    const Case cases[] = {
        {"inside: as given", {120, 130, 180, 170}, true, {120, 130, 180, 170}, {0, 0, 1, 1}},
        {"across the left edge: a quarter cut",
         {50, 120, 250, 140},
         true,
         {100, 120, 200, 140},
         {0.25f, 0, 0.75f, 1}},
        {"across the bottom edge", {150, 180, 170, 220}, true, {150, 180, 170, 200}, {0, 0, 1, 0.5f}},
        {"outside", {0, 0, 50, 50}, false, {}, {}},
        {"touching the clip only", {200, 120, 230, 140}, false, {}, {}},
    };
    for (const Case& c : cases) {
        DrawBatcher batcher;
        batcher.AddRect(kAtlas, c.rect, {0, 0, 1, 1}, {}, &clip);
        batcher.Build();
        ASSERT_EQ(batcher.Batches().size(), c.drawn ? 1u : 0u) << c.what;
        if (!c.drawn) continue;
        const DrawBatcher::Batch& batch = batcher.Batches()[0];
        EXPECT_FALSE(batch.state.scissored) << c.what;
        EXPECT_EQ(batch.boxes[0], c.box) << c.what;
        const BatchVertex& top_left = batch.vertices[0];
        const BatchVertex& bottom_right = batch.vertices[2];
        EXPECT_EQ(top_left.x, c.box.x0) << c.what;
        EXPECT_EQ(bottom_right.y, c.box.y1) << c.what;
        EXPECT_FLOAT_EQ(top_left.u, c.uv.u0) << c.what;
        EXPECT_FLOAT_EQ(top_left.v, c.uv.v0) << c.what;
        EXPECT_FLOAT_EQ(bottom_right.u, c.uv.u1) << c.what;
        EXPECT_FLOAT_EQ(bottom_right.v, c.uv.v1) << c.what;
    }
}

TEST(DrawBatcher, TrianglesKeepAScissorOnlyWhereTheyCrossTheirClip) {
    const PixelBox clip{100, 100, 200, 200};
    const PixelBox other_clip{0, 0, 150, 150};
    auto triangle = [](float x, float y) {
        return std::vector<BatchVertex>{{x, y, {}, 0, 0}, {x + 20, y, {}, 1, 0}, {x, y + 20, {}, 0, 1}};
    };
    const std::vector<int> indices{0, 1, 2};
    DrawBatcher batcher;
    batcher.AddTriangles(kAtlas, triangle(120, 120), indices, &clip);        // inside: unscissored
    batcher.AddTriangles(kAtlas, triangle(190, 120), indices, &clip);        // crosses: scissored
    batcher.AddTriangles(kAtlas, triangle(10, 10), indices, &clip);          // outside: left out
    batcher.AddTriangles(kAtlas, triangle(140, 140), indices, &other_clip);  // crosses another clip
    batcher.AddTriangles(kAtlas, triangle(130, 130), {std::vector<int>{0, 1, 3}}, &clip);  // bad index
    batcher.Build();
    ASSERT_EQ(batcher.Batches().size(), 3u);
    EXPECT_FALSE(batcher.Batches()[0].state.scissored);
    EXPECT_TRUE(batcher.Batches()[1].state.scissored);
    EXPECT_EQ(batcher.Batches()[1].state.scissor, clip);
    // What a scissor hides cannot block a later shape: the box is the visible part.
    EXPECT_EQ(batcher.Batches()[1].boxes[0], (PixelBox{190, 120, 200, 140}));
    EXPECT_TRUE(batcher.Batches()[2].state.scissored);
    EXPECT_EQ(batcher.Batches()[2].state.scissor, other_clip);
    EXPECT_EQ(batcher.ShapeCount(), 3u);
    // Indices count from the batch's first vertex.
    EXPECT_EQ(batcher.Batches()[0].indices, (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace engine
