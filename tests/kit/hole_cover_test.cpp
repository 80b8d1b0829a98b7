#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/hole_cover.h"
#include "platform/engine/ui/image.h"
#include "tests/support/harness.h"
#include "tests/support/ui_builder.h"

namespace engine {
namespace {

// A full-screen button under a full-screen cover: every tap that reaches the button counts.
struct CoveredScreen {
    CoveredScreen() {
        GameObject* canvas = MakeCanvas();
        GameObject* back = MakeImageBox(canvas, "Back", {0, 0, 1080, 1920}, Color::White());
        back->AddComponent<Button>()->OnClick().AddListener([this] { ++taps; });
        GameObject* object = GameObject::Create("Cover", canvas);
        object->Transform().Stretch();
        cover = object->AddComponent<HoleCover>();
        cover->SetColor(Color::Black());
    }
    HoleCover* cover = nullptr;
    int taps = 0;
};

TEST(HoleCover, TapsPassThroughTheHoleAndNowhereElse) {
    Harness harness;
    CoveredScreen built;
    // Local units: the cover's rect is centred on its pivot (the screen's middle).
    built.cover->SetCircle({0, 200}, 150);
    harness.Step();
    struct Case {
        Vec2 canvas;
        bool through;
    };
    const Case cases[] = {
        {{540, 1160}, true},   // the hole's centre
        {{540 + 140, 1160}, true},
        {{540 + 160, 1160}, false},
        {{540 + 110, 1160 + 110}, false},  // past the circle on the diagonal
        {{100, 100}, false},
    };
    int expected = 0;
    for (const Case& c : cases) {
        harness.Auto().TapAt(harness.Ui().CanvasToScreen(c.canvas));
        if (c.through) ++expected;
        EXPECT_EQ(built.taps, expected) << c.canvas.x << "," << c.canvas.y;
    }

    // A rounded-rect hole takes its corners off, and a hole of no size covers all.
    built.cover->SetRoundedRect({-300, -100, 600, 200}, 60);
    harness.Step();
    EXPECT_TRUE(built.cover->InHole({290, 0}));
    EXPECT_TRUE(built.cover->InHole({-250, 90}));
    EXPECT_FALSE(built.cover->InHole({-295, 95})) << "the rounded corner";
    built.cover->SetCircle({0, 0}, 0);
    harness.Step();
    harness.Auto().TapAt(harness.Ui().CanvasToScreen({540, 960}));
    EXPECT_EQ(built.taps, expected);
}

TEST(HoleCover, DrawsTheCoverAroundTheHoleAtAnySize) {
    Harness harness(HarnessOptions{540, 960, true});
    CoveredScreen built;
    auto pixel = [&](float x, float y_up) {
        std::optional<Color> color = harness.PixelAt(static_cast<int>(x / 2), static_cast<int>((1920 - y_up) / 2));
        EXPECT_TRUE(color.has_value()) << x << "," << y_up << " is off the screen";
        return color.value_or(Color::Clear());
    };
    for (float radius : {40.f, 300.f, 900.f}) {
        built.cover->SetCircle({0, 0}, radius);
        harness.Step();
        EXPECT_GT(pixel(540, 960).r, 0.9f) << "hole centre, radius " << radius;
        float inside = std::min(radius * 0.9f, 530.f);
        EXPECT_GT(pixel(540 + inside, 960).r, 0.9f) << "inside the edge, radius " << radius;
        // Outside the circle, and the screen's corners (the cover keeps its corners).
        if (radius * 1.1f < 540) {
            EXPECT_LT(pixel(540 + radius * 1.1f, 960).r, 0.1f) << "radius " << radius;
        }
        EXPECT_LT(pixel(4, 4).r, 0.1f) << "bottom-left corner, radius " << radius;
        EXPECT_LT(pixel(1076, 1916).r, 0.1f) << "top-right corner, radius " << radius;
    }
    // A hole larger than the screen uncovers it all and draws nothing.
    built.cover->SetCircle({0, 0}, 1200);
    harness.Step();
    EXPECT_GT(pixel(4, 4).r, 0.9f);
    built.cover->SetCircle({0, 0}, 0);
    harness.Step();
    EXPECT_LT(pixel(540, 960).r, 0.1f);
}

}  // namespace
}  // namespace engine
