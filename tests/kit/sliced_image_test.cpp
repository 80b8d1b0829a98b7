#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "kit/UiSprites.h"
#include "tests/support/harness.h"
#include "tests/support/ui_builder.h"

namespace engine {
namespace {

Sprite BorderedSprite() {
    Sprite sprite;
    sprite.texture = 7;
    sprite.size = {130, 130};
    sprite.border = {64, 64, 64, 64};
    return sprite;
}

// Left edges of the parts in the bottom row, and the right edge of the last.
std::vector<float> Columns(const std::vector<Image::SlicedPart>& parts) {
    std::vector<float> xs;
    for (const Image::SlicedPart& part : parts) {
        if (part.rect.y != parts[0].rect.y) break;
        xs.push_back(part.rect.x);
    }
    const Rect& last = parts[xs.size() - 1].rect;
    xs.push_back(last.x + last.w);
    return xs;
}

TEST(SlicedImage, CornersKeepTheirSizeAndOnlyTheMiddleStretches) {
    std::vector<Image::SlicedPart> parts;
    // 64-pixel corners at 2 pixels per unit: 32 units whatever the rect.
    Image::SlicedParts({10, 20, 300, 100}, BorderedSprite(), 2, true, parts);
    ASSERT_EQ(parts.size(), 9u);
    EXPECT_EQ(Columns(parts), (std::vector<float>{10, 42, 278, 310}));
    EXPECT_FLOAT_EQ(parts[0].rect.h, 32);  // the bottom border
    EXPECT_FLOAT_EQ(parts[3].rect.y, 52);
    EXPECT_FLOAT_EQ(parts[3].rect.h, 100 - 64);  // the middle row stretches
    EXPECT_FLOAT_EQ(parts[8].rect.y + parts[8].rect.h, 120);
    // The texture is cut where the border is: 64 of 130 pixels in from each side.
    EXPECT_FLOAT_EQ(parts[0].uv.w, 64.f / 130);
    EXPECT_FLOAT_EQ(parts[1].uv.x, 64.f / 130);
    EXPECT_NEAR(parts[1].uv.w, 2.f / 130, 1e-6);
    EXPECT_FLOAT_EQ(parts[8].uv.y + parts[8].uv.h, 1);

    // Narrower than two borders: the corners shrink evenly and the middle column goes.
    Image::SlicedParts({0, 0, 40, 100}, BorderedSprite(), 2, true, parts);
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_EQ(Columns(parts), (std::vector<float>{0, 20, 40}));

    // An outline leaves the middle out.
    Image::SlicedParts({0, 0, 300, 100}, BorderedSprite(), 2, false, parts);
    EXPECT_EQ(parts.size(), 8u);
}

TEST(SlicedImage, DrawsRoundedCornersClippedAndHitTestedLikeAnyImage) {
    Harness harness(HarnessOptions{540, 960, true});
    GameObject* canvas = MakeCanvas();
    MustHave<Image>(MakeImageBox(canvas, "Back", {0, 0, 1080, 1920}, Color::Black())).SetRaycastTarget(false);
    GameObject* view = MakeBox(canvas, "View", {100, 100, 880, 1000});
    view->AddComponent<RectMask>();
    // A card that runs past the bottom of its clipping view.
    GameObject* card = MakeImageBox(view, "Card", {0, -100, 880, 600}, Color::White());
    Image* image = &MustHave<Image>(card);
    image->SetSprite(kit::GetUiSprite(kit::UiSprite::Rounded));
    ASSERT_TRUE(image->GetSprite().IsValid());
    image->SetType(Image::Type::Sliced);
    image->SetPixelsPerUnitMultiplier(kit::kRoundedPixels / 100);  // corners of radius 100
    harness.Step();

    // The top-left corner is cut round, its edge and middle are filled (canvas 1080 -> 540 px).
    auto pixel = [&](float canvas_x, float canvas_y_up) {
        return *harness.PixelAt(static_cast<int>(canvas_x / 2), static_cast<int>((1920 - canvas_y_up) / 2));
    };
    EXPECT_LT(pixel(104, 596).r, 0.1f) << "outside the rounded corner";
    EXPECT_GT(pixel(150, 450).r, 0.9f) << "inside, past the corner";
    EXPECT_GT(pixel(540, 590).r, 0.9f) << "the top edge between the corners";
    EXPECT_LT(pixel(540, 90).r, 0.1f) << "clipped below the view";

    const DrawList& list = harness.LastDrawList();
    int parts = 0;
    for (const DrawCommand& command : list.Commands()) {
        if (command.texture != image->GetSprite().texture) continue;
        ++parts;
        EXPECT_GE(command.clip, 0) << "every part lies in the view's clip";
    }
    EXPECT_EQ(parts, 9);
    EXPECT_EQ(harness.Ui().Raycast(harness.Ui().CanvasToScreen({540, 300})), card);
    EXPECT_NE(harness.Ui().Raycast(harness.Ui().CanvasToScreen({540, 50})), card) << "outside the view's clip";
}

}  // namespace
}  // namespace engine
