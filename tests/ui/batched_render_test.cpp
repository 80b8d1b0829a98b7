// A window's renderer draws in batches: plain fills, atlas pictures and text runs go to SDL as few
// geometry calls as their textures allow. Drawn batched on the software renderer, a screen must
// look as the unbatched path draws it, in far fewer calls.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/textures.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/texture_atlas.h"
#include "tests/support/harness.h"
#include "tests/support/ui_builder.h"

namespace engine {
namespace {

// Share of pixels whose colour differs by more than a small step in any channel.
double DifferentShare(const FramePixels& a, const FramePixels& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.empty()) return 1;
    std::size_t different = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int{a.rgba[i + c]} - int{b.rgba[i + c]}));
        if (worst > 24) ++different;
    }
    return static_cast<double>(different) / static_cast<double>(a.rgba.size() / 4);
}

TEST(BatchedRendering, AScreenLooksTheSameInAFractionOfTheCalls) {
    Harness harness(HarnessOptions{540, 960, true});
    GameObject* canvas = MakeCanvas();
    // A picture with distinct quarters, for parts of it drawn through uv rects.
    std::vector<std::uint8_t> rgba(32 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * 32 + x) * 4)];
            p[0] = x < 16 ? 220 : 30;
            p[1] = y < 16 ? 200 : 60;
            p[2] = 120;
            p[3] = 255;
        }
    }
    const TextureId picture = Textures::Active()->CreateRgba(32, 32, rgba.data());
    ASSERT_NE(picture, kNoTexture);
    // A framed one: a plain middle inside a three-pixel frame, which draws as a fill.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * 32 + x) * 4)];
            const bool frame = x < 3 || x >= 29 || y < 3 || y >= 29;
            p[0] = frame ? 20 : 240;
            p[1] = frame ? 20 : 180;
            p[2] = frame ? 90 : 40;
        }
    }
    const TextureId framed = Textures::Active()->CreateRgba(32, 32, rgba.data());
    ASSERT_NE(framed, kNoTexture);

    // The background as bands, as the kit draws its gradient, then cards of fills, pictures
    // (whole, a quarter, turned, see-through, framed), texts and a clipped view.
    for (int band = 0; band < 16; ++band) {
        const float shade = 0.5f + 0.03f * static_cast<float>(band);
        MakeImageBox(canvas, "band", {0, 120.f * static_cast<float>(band), 1080, 120},
                     Color{shade, 0.7f, 0.9f, 1});
    }
    for (int i = 0; i < 12; ++i) {
        const float x = 40 + 250 * static_cast<float>(i % 4);
        const float y = 200 + 400 * static_cast<float>(i / 4);
        MakeImageBox(canvas, "card", {x, y, 220, 300}, Color{1, 1, 1, 0.85f});
        GameObject* icon = MakeImageBox(canvas, "icon", {x + 20, y + 120, 160, 160});
        Sprite sprite;
        sprite.texture = i % 4 == 0 ? framed : picture;
        sprite.size = {32, 32};
        if (i % 3 == 1) sprite.uv = {0, 0.5f, 0.5f, 0.5f};
        ImageOf(icon)->SetSprite(sprite);
        if (i % 4 == 2) icon->Transform().SetLocalRotationZ(30);
        if (i % 4 == 3) ImageOf(icon)->SetColor(Color{1, 1, 1, 0.5f});
        GameObject* label = MakeBox(canvas, "label", {x, y + 20, 220, 80});
        auto* text = label->AddComponent<Text>();
        text->SetText(i % 2 == 0 ? "Level 12" : "Water");
        text->SetFontSize(40);
        text->SetColor(Color::Hex(0x3a2e5c));
        text->SetAlignment(TextAnchor::MiddleCenter);
    }
    GameObject* view = MakeBox(canvas, "view", {100, 1700, 300, 150});
    view->AddComponent<RectMask>();
    MakeImageBox(view, "wide", {-100, 20, 900, 100}, Color::Hex(0x8e5572));
    // A badge over the first card's picture, drawn last: an opaque fill, as the bands are, that
    // must stay above the picture however the fills are gathered.
    MakeImageBox(canvas, "badge", {100, 330, 40, 40}, Color::Hex(0x11ee22));

    SdlRenderer& renderer = harness.Platform()->Renderer();
    ASSERT_FALSE(renderer.Batching()) << "the software renderer of headless frames draws unbatched";
    harness.Step();
    const FramePixels unbatched = harness.ReadFrame();
    const std::size_t unbatched_calls = renderer.LastDrawCalls();

    renderer.SetBatching(true);
    ASSERT_TRUE(renderer.Batching());
    harness.Step();
    const FramePixels batched = harness.ReadFrame();
    const std::size_t batched_calls = renderer.LastDrawCalls();

    EXPECT_LT(DifferentShare(unbatched, batched), 0.01);
    // 16 bands, 12 cards with a picture and a text each, one clipped fill, the badge: every quad a
    // call of its own unbatched. Batched, after the clear and the background: the opaque fills
    // (bands, the clipped fill cut to its view on the CPU); the cards' see-through fills; the
    // plain middles of the framed pictures, unblended; the rest of the pictures from the atlas;
    // the texts from the text atlas. The badge goes with the first opaque fills: the picture
    // frame it covers draws around it, so nothing it overlaps lies between.
    EXPECT_EQ(unbatched_calls, 2u + 16 + 12 * 3 + 1 + 1);
    EXPECT_EQ(batched_calls, 2u + 5);
    // Switches of the plain fills' blending: unblended for the bands, blended for the cards,
    // unblended for the framed pictures' middles, and the badge needs none; no scissor, no
    // texture modulation to reset.
    EXPECT_EQ(renderer.LastStateChanges(), 3u);
    // The badge shows above the picture it covers (output pixels: half the canvas, y down).
    for (const FramePixels* frame : {&unbatched, &batched}) {
        const Color shown = frame->At(60, 785);
        const Color badge = Color::Hex(0x11ee22);
        EXPECT_NEAR(shown.r, badge.r, 0.01f);
        EXPECT_NEAR(shown.g, badge.g, 0.01f);
        EXPECT_NEAR(shown.b, badge.b, 0.01f);
    }

    // A second batched frame reads the pictures from the atlas again and looks the same.
    harness.Step();
    EXPECT_EQ(DifferentShare(batched, harness.ReadFrame()), 0.0);
}

TEST(BatchedRendering, PicturesBeyondTheAtlasStillDrawFrameAfterFrame) {
    Harness harness(HarnessOptions{540, 960, true});
    GameObject* canvas = MakeCanvas();
    // 200 pictures of 180 x 180, each of its own colour: more than one atlas holds, so the first
    // frame fills it and draws the rest from their own textures, and later frames (the atlas is
    // emptied at most once in a while) keep drawing every one.
    constexpr int kSide = 180;
    for (int i = 0; i < 200; ++i) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSide * kSide * 4));
        for (std::size_t p = 0; p < rgba.size(); p += 4) {
            rgba[p] = static_cast<std::uint8_t>(i);
            rgba[p + 1] = static_cast<std::uint8_t>(255 - i);
            rgba[p + 2] = static_cast<std::uint8_t>((i * 37) % 256);
            rgba[p + 3] = 255;
        }
        Sprite sprite;
        sprite.texture = Textures::Active()->CreateRgba(kSide, kSide, rgba.data());
        sprite.size = {kSide, kSide};
        ASSERT_NE(sprite.texture, kNoTexture);
        GameObject* icon = MakeImageBox(
            canvas, "icon", {54.f * static_cast<float>(i % 20), 192.f * static_cast<float>(i / 20), 54, 192});
        ImageOf(icon)->SetSprite(sprite);
    }
    SdlRenderer& renderer = harness.Platform()->Renderer();
    harness.Step();
    const FramePixels unbatched = harness.ReadFrame();
    renderer.SetBatching(true);
    for (int frame = 0; frame < 70; ++frame) {
        harness.Step();
        EXPECT_LT(DifferentShare(unbatched, harness.ReadFrame()), 0.01) << "frame " << frame;
    }
}

TEST(BatchedRendering, TheTextAtlasLeavesOutTheClearEdgesOfARun) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    // A run of 40 x 20 whose ink lies in columns 3..36 and rows 5..14; then one wholly clear.
    SDL_Surface* run = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(run, nullptr, 0x00ffffffu);
    const SDL_Rect ink{3, 5, 34, 10};
    SDL_FillRect(run, &ink, 0x80204060u);
    {
        // Gone before the renderer that owns its texture.
        TextureAtlas atlas(renderer, /*smooth=*/false);
        ASSERT_TRUE(atlas.Ok());
        const std::optional<TextureAtlas::Place> trimmed = atlas.Add(run, /*trim=*/true);
        ASSERT_TRUE(trimmed);
        EXPECT_FALSE(trimmed->clear);
        EXPECT_EQ(trimmed->left, 3);
        EXPECT_EQ(trimmed->top, 5);
        EXPECT_EQ(trimmed->right, 3);
        EXPECT_EQ(trimmed->bottom, 5);
        EXPECT_FLOAT_EQ((trimmed->u1 - trimmed->u0) * TextureAtlas::kSize, 34.f);
        EXPECT_FLOAT_EQ((trimmed->v1 - trimmed->v0) * TextureAtlas::kSize, 10.f);
        // Untrimmed, the whole run goes in.
        const std::optional<TextureAtlas::Place> whole = atlas.Add(run);
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->left + whole->top + whole->right + whole->bottom, 0);
        EXPECT_FLOAT_EQ((whole->u1 - whole->u0) * TextureAtlas::kSize, 40.f);
        SDL_FillRect(run, nullptr, 0x00ffffffu);
        const std::optional<TextureAtlas::Place> nothing = atlas.Add(run, /*trim=*/true);
        ASSERT_TRUE(nothing);
        EXPECT_TRUE(nothing->clear);
    }
    SDL_FreeSurface(run);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
}  // namespace engine
