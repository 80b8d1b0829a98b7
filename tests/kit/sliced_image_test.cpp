#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "shell/kit/UiSprites.h"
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

std::vector<float> Xs(const std::vector<DrawVertex>& vertices) {
    return {vertices[0].position.x, vertices[1].position.x, vertices[2].position.x, vertices[3].position.x};
}

TEST(SlicedImage, CornersKeepTheirSizeAndOnlyTheMiddleStretches) {
    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    // 64-pixel corners at 2 pixels per unit: 32 units whatever the rect.
    Image::SlicedMesh({10, 20, 300, 100}, BorderedSprite(), 2, Color::White(), true, vertices, indices);
    ASSERT_EQ(vertices.size(), 16u);
    EXPECT_EQ(indices.size(), 9u * 6);
    EXPECT_EQ(Xs(vertices), (std::vector<float>{10, 42, 278, 310}));
    EXPECT_FLOAT_EQ(vertices[4].position.y, 52);  // second row: bottom border
    EXPECT_FLOAT_EQ(vertices[8].position.y, 88);  // third row: below the top border
    // The texture is cut where the border is: 64 of 130 pixels in from each side.
    EXPECT_FLOAT_EQ(vertices[1].uv.x, 64.f / 130);
    EXPECT_FLOAT_EQ(vertices[2].uv.x, 66.f / 130);
    EXPECT_FLOAT_EQ(vertices[15].uv.y, 1);

    // Narrower than two borders: the corners shrink evenly and the middle column goes.
    Image::SlicedMesh({0, 0, 40, 100}, BorderedSprite(), 2, Color::White(), true, vertices, indices);
    EXPECT_EQ(Xs(vertices), (std::vector<float>{0, 20, 20, 40}));
    EXPECT_EQ(indices.size(), 6u * 6);

    // An outline leaves the middle out.
    Image::SlicedMesh({0, 0, 300, 100}, BorderedSprite(), 2, Color::White(), false, vertices, indices);
    EXPECT_EQ(indices.size(), 8u * 6);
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
    bool clipped_mesh = false;
    for (const DrawCommand& command : list.Commands()) {
        if (command.kind == DrawKind::Mesh && command.texture == image->GetSprite().texture) clipped_mesh = command.clip >= 0;
    }
    EXPECT_TRUE(clipped_mesh);
    EXPECT_EQ(harness.Ui().Raycast(harness.Ui().CanvasToScreen({540, 300})), card);
    EXPECT_NE(harness.Ui().Raycast(harness.Ui().CanvasToScreen({540, 50})), card) << "outside the view's clip";
}

}  // namespace
}  // namespace engine
