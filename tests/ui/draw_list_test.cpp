/*
 * Checks what the UI hands to the renderer: the draw commands of a frame, with their order, rects,
 * colours, clips, texts and meshes. Most tests lay out a scene, step the harness and read its last
 * draw list, so a change to the scene shows only after another step. The fill tests also call
 * Image::FillPolygon directly and measure the polygon it returns. Boxes have a centred pivot,
 * which is what the expected numbers for scaling, rotation and mesh positions come from.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/mesh_graphic.h"
#include "platform/engine/ui/text.h"
#include "tests/support/harness.h"
#include "tests/support/ui_builder.h"

namespace engine {
namespace {

class DrawListTest : public ::testing::Test {
  protected:
    DrawListTest() { canvas_ = MakeCanvas(); }
    // Steps exactly one frame per call, so call it again after changing the scene.
    const DrawList& Build() {
        harness_.Step();
        return harness_.LastDrawList();
    }
    Harness harness_;
    GameObject* canvas_;
};

TEST_F(DrawListTest, SiblingOrderIsDrawOrderAndInactiveOrTemplateObjectsDrawNothing) {
    MakeImageBox(canvas_, "back", {0, 0, 100, 100}, Color::Hex(0xff0000));
    GameObject* front = MakeImageBox(canvas_, "front", {50, 50, 100, 100}, Color::Hex(0x00ff00));
    MakeImageBox(front, "hidden", {0, 0, 10, 10})->SetActive(false);
    GameObject* model = GameObject::CreateTemplate("model");
    model->AddComponent<Image>();
    // Objects outside any canvas are not UI and are not drawn.
    GameObject::Create("loose")->AddComponent<Image>();

    const DrawList& list = Build();
    // Five images exist, but only back and front are active, not templates and under a canvas.
    ASSERT_EQ(list.Commands().size(), 2u);
    EXPECT_EQ(list.Commands()[0].color, Color::Hex(0xff0000));
    EXPECT_EQ(list.Commands()[0].rect, (Rect{0, 0, 100, 100}));
    EXPECT_EQ(list.Commands()[1].rect, (Rect{50, 50, 100, 100}));
    // Index 0 puts front before back, so the green box is now drawn first and lies underneath.
    front->SetSiblingIndex(0);
    EXPECT_EQ(Build().Commands()[0].color, Color::Hex(0x00ff00));
}

TEST_F(DrawListTest, CanvasGroupsMultiplyAlphaAndIgnoringParentsResetsIt) {
    GameObject* outer = MakeBox(canvas_, "outer", {0, 0, 500, 500});
    outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    GameObject* inner = MakeImageBox(outer, "inner", {0, 0, 100, 100}, Color{1, 1, 1, 0.8f});
    inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    GameObject* free = MakeImageBox(outer, "free", {200, 0, 100, 100});
    free->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
    const DrawList& list = Build();
    ASSERT_EQ(list.Commands().size(), 2u);
    // The image's own alpha is multiplied by both groups: 0.8 x 0.5 x 0.5 = 0.2.
    EXPECT_FLOAT_EQ(list.Commands()[0].color.a, 0.8f * 0.5f * 0.5f);
    // The outer 0.5 is skipped for this image, leaving its own full alpha.
    EXPECT_FLOAT_EQ(list.Commands()[1].color.a, 1.f);
}

TEST_F(DrawListTest, RectMaskClipsItsSubtreeAndCullsWhatLiesOutside) {
    GameObject* view = MakeImageBox(canvas_, "view", {100, 100, 300, 200});
    view->AddComponent<RectMask>();
    GameObject* inner = MakeBox(view, "inner", {50, 50, 100, 100});
    inner->AddComponent<RectMask>();
    // Inner starts at (150, 150) in the canvas, so this image spans x 50 to 250: it sticks out of
    // the mask on the left but is still partly visible, and so is clipped and not culled.
    MakeImageBox(inner, "overlapping", {-100, 0, 200, 50});
    // It starts at x = 1100, while the view ends at 400, so no part of it can show.
    MakeImageBox(view, "outside", {1000, 0, 100, 100});
    MakeImageBox(canvas_, "after", {0, 0, 10, 10});

    const DrawList& list = Build();
    ASSERT_EQ(list.Commands().size(), 3u) << "the outside image is culled";
    EXPECT_EQ(list.Commands()[0].clip, -1) << "a mask does not clip its own graphic";
    const DrawCommand& overlapping = list.Commands()[1];
    // The clip is used as an index below, so a -1 has to stop the test here.
    ASSERT_GE(overlapping.clip, 0);
    // Nested masks intersect: the inner mask lies wholly inside the outer one.
    EXPECT_EQ(list.Clips()[static_cast<std::size_t>(overlapping.clip)], (Rect{150, 150, 100, 100}));
    EXPECT_EQ(list.Commands()[2].clip, -1) << "clipping ends with the mask's subtree";
}

TEST_F(DrawListTest, ScaledAndRotatedImagesKeepTheirCentre) {
    GameObject* box = MakeImageBox(canvas_, "box", {100, 100, 200, 100});
    box->Transform().SetLocalScale(0.5f);
    const DrawList& scaled = Build();
    ASSERT_EQ(scaled.Commands().size(), 1u);
    // Scaling works about the pivot at (200, 150): half of 200 x 100 is 100 x 50, whose lower-left
    // corner is then (150, 125).
    EXPECT_EQ(scaled.Commands()[0].rect, (Rect{150, 125, 100, 50}));
    box->Transform().SetLocalRotationZ(90);
    const DrawList& rotated = Build();
    ASSERT_EQ(rotated.Commands().size(), 1u);
    // A turned image stays a plain quad: the command carries the angle in degrees beside the rect,
    // and the centre does not move.
    EXPECT_EQ(rotated.Commands()[0].kind, DrawKind::Quad);
    EXPECT_NEAR(rotated.Commands()[0].rotation, 90, 1e-3);
    EXPECT_NEAR(rotated.Commands()[0].rect.Center().x, 200, 1e-3);
    EXPECT_NEAR(rotated.Commands()[0].rect.Center().y, 150, 1e-3);
}

TEST_F(DrawListTest, TextCarriesItsRunAndScalesWithoutChangingItsFontSize) {
    GameObject* box = MakeBox(canvas_, "label", {0, 0, 400, 100});
    auto* text = box->AddComponent<Text>();
    text->SetText("<b>Level</b> 3");
    text->SetFontSize(50);
    text->SetAlignment(TextAnchor::LowerRight);
    box->Transform().SetLocalScale(0.5f);
    const DrawList& list = Build();
    ASSERT_EQ(list.Commands().size(), 1u);
    const DrawCommand& run = list.Commands()[0];
    EXPECT_EQ(run.kind, DrawKind::Text);
    EXPECT_EQ(list.Text(run), "<b>Level</b> 3");
    EXPECT_TRUE(run.rich);
    EXPECT_FLOAT_EQ(run.font_size, 50);
    EXPECT_FLOAT_EQ(run.scale, 0.5f);
    // The centre stays at (200, 50) and the 400 x 100 box is halved, so it starts at (100, 25).
    // The font size stays 50 because the scale travels separately.
    EXPECT_EQ(run.rect, (Rect{100, 25, 200, 50}));
    EXPECT_EQ(run.h_align, HorizontalAlign::Right);
    EXPECT_EQ(run.v_align, VerticalAlign::Lower);
}

struct FillCase {
    const char* name;
    Image::FillMethod method;
    Image::FillOrigin origin;
    float amount;
    bool clockwise;
    float expected_area;  // of a 100 x 100 rect
    Vec2 inside;          // a point that must be filled
    Vec2 outside;         // a point that must not
};

// The shoelace sum over the outline, where the modulo joins the last point to the first. The
// absolute value makes the winding irrelevant, and an empty fan gives 0. For the full 100 x 100
// square the sum is 20000, so the area is 10000.
float PolygonArea(const std::vector<DrawVertex>& fan) {
    float area = 0;
    for (std::size_t i = 0; i < fan.size(); ++i) {
        Vec2 a = fan[i].position;
        Vec2 b = fan[(i + 1) % fan.size()].position;
        area += a.x * b.y - b.x * a.y;
    }
    return std::fabs(area) / 2;
}

// Tests the triangles that share the fan's first vertex. A point is inside one when it is not on
// opposite sides of two edges, whichever way the triangle winds; a point on an edge counts as
// inside. Fewer than three vertices form no triangle, so nothing is inside.
bool InsideFan(const std::vector<DrawVertex>& fan, Vec2 p) {
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        Vec2 a = fan[0].position;
        Vec2 b = fan[i].position;
        Vec2 c = fan[i + 1].position;
        // The cross product of v - u and w - u: its sign says on which side of the line from u to
        // v the point w lies.
        auto side = [](Vec2 u, Vec2 v, Vec2 w) {
            return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
        };
        float d1 = side(a, b, p);
        float d2 = side(b, c, p);
        float d3 = side(c, a, p);
        bool negative = d1 < 0 || d2 < 0 || d3 < 0;
        bool positive = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(negative && positive)) return true;
    }
    return false;
}

class FillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTest, FillsTheRightPartOfTheRect) {
    const FillCase& c = GetParam();
    std::vector<DrawVertex> fan;
    Image::FillPolygon({0, 0, 100, 100}, {0, 0, 1, 1}, c.method, c.origin, c.amount, c.clockwise, fan);
    EXPECT_NEAR(PolygonArea(fan), c.expected_area, 1.0);
    EXPECT_TRUE(InsideFan(fan, c.inside));
    EXPECT_FALSE(InsideFan(fan, c.outside));
    // The rect is 100 wide and high and the texture range is 0 to 1, so each coordinate times 100
    // must equal the position.
    for (const DrawVertex& vertex : fan) {
        // Texture coordinates follow the positions over the whole texture.
        EXPECT_NEAR(vertex.uv.x * 100, vertex.position.x, 1e-3);
        EXPECT_NEAR(vertex.uv.y * 100, vertex.position.y, 1e-3);
    }
}

using M = Image::FillMethod;
using O = Image::FillOrigin;
// Each expected area is the amount times 10000. For a 360 degree fill of a square this holds only
// at multiples of one eighth: an amount of 0.1 covers about 908, not 1000. The full fill leaves no
// empty spot in the rect, so its outside point lies off it. The names become test names and must
// be unique.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(
        FillCase{"horizontal_left", M::Horizontal, O::Left, 0.25f, true, 2500, {10, 50}, {50, 50}},
        FillCase{"horizontal_right", M::Horizontal, O::Right, 0.25f, true, 2500, {90, 50}, {50, 50}},
        FillCase{"vertical_top", M::Vertical, O::Top, 0.5f, true, 5000, {50, 90}, {50, 10}},
        // A clock face filled from 12 o'clock: a quarter covers the top-right.
        FillCase{"radial_top_quarter", M::Radial360, O::Top, 0.25f, true, 2500, {75, 75}, {25, 75}},
        FillCase{"radial_top_quarter_ccw", M::Radial360, O::Top, 0.25f, false, 2500, {25, 75}, {75, 75}},
        FillCase{"radial_bottom_half", M::Radial360, O::Bottom, 0.5f, true, 5000, {25, 50}, {75, 50}},
        FillCase{"radial_full", M::Radial360, O::Top, 1.f, true, 10000, {5, 95}, {200, 200}},
        FillCase{"radial_one_eighth", M::Radial360, O::Top, 0.125f, true, 1250, {60, 90}, {90, 60}},
        FillCase{"radial180_bottom_half", M::Radial180, O::Bottom, 0.5f, true, 5000, {25, 50}, {75, 50}},
        FillCase{"radial90_corner", M::Radial90, O::BottomLeft, 0.5f, true, 5000, {20, 80}, {80, 20}}),
    [](const ::testing::TestParamInfo<FillCase>& param_info) { return std::string(param_info.param.name); });

TEST(Fill, NothingAtZeroAndAFilledImageDrawsOnlyItsPart) {
    std::vector<DrawVertex> fan;
    Image::FillPolygon({0, 0, 100, 100}, {0, 0, 1, 1}, M::Radial360, O::Top, 0, true, fan);
    EXPECT_TRUE(fan.empty());

    Harness harness;
    GameObject* canvas = MakeCanvas();
    Image* bar = ImageOf(MakeImageBox(canvas, "bar", {0, 0, 400, 40}));
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(M::Horizontal);
    bar->SetFillAmount(0.5f);
    harness.Step();
    ASSERT_EQ(harness.LastDrawList().Commands().size(), 1u);
    // A straight fill stays a rect, cut to half of 400. The texture range is cut by the same half,
    // so the picture is trimmed and not squeezed.
    EXPECT_EQ(harness.LastDrawList().Commands()[0].rect, (Rect{0, 0, 200, 40}));
    EXPECT_EQ(harness.LastDrawList().Commands()[0].uv, (Rect{0, 0, 0.5f, 1}));
    bar->SetFillMethod(M::Radial360);
    harness.Step();
    // A radial part is in general no rect, so it is sent as a mesh.
    EXPECT_EQ(harness.LastDrawList().Commands()[0].kind, DrawKind::Mesh);
    bar->SetFillAmount(0);
    harness.Step();
    EXPECT_TRUE(harness.LastDrawList().Commands().empty());
}

class CountingMesh final : public Behaviour<CountingMesh, MeshGraphic> {
  public:
    // Writing to this field does not mark the mesh dirty; the new value is used at the next
    // rebuild.
    Vec2 corner{10, 10};

  protected:
    void OnPopulateMesh(VertexHelper& mesh) override {
        mesh.Clear();
        // The colour is baked into the vertices, which is why a new colour or alpha needs a
        // rebuild.
        mesh.AddVert({0, 0}, GetColor());
        mesh.AddVert({corner.x, 0}, GetColor());
        mesh.AddVert(corner, GetColor());
        mesh.AddTriangle(0, 1, 2);
        mesh.AddTriangle(0, 1, 7);  // points past the mesh: dropped, never drawn
    }
};

TEST(MeshGraphic, RebuildsOnlyWhenMarkedDirtyOrResizedOrRecoloured) {
    Harness harness;
    GameObject* canvas = MakeCanvas();
    GameObject* box = MakeBox(canvas, "mesh", {100, 100, 50, 50});
    auto* mesh = box->AddComponent<CountingMesh>();
    harness.Frames(3);
    // Three frames, one rebuild: an unchanged mesh is kept from frame to frame.
    EXPECT_EQ(mesh->RebuildCount(), 1u);
    const DrawList& list = harness.LastDrawList();
    ASSERT_EQ(list.Commands().size(), 1u);
    // Two triangles were added, but the one that names vertex 7 of three is left out, so three
    // indices remain.
    EXPECT_EQ(list.Commands()[0].index_count, 3u);
    // Mesh positions count from the box's pivot, its centre at (125, 125), so the corner (10, 10)
    // lands on (135, 135).
    EXPECT_EQ(list.MeshVertices(list.Commands()[0])[2].position, (Vec2{135, 135}))
        << "local units placed in the canvas";

    mesh->corner = {20, 20};
    harness.Step();
    EXPECT_EQ(mesh->RebuildCount(), 1u) << "not dirty: the old mesh is drawn";
    mesh->SetVerticesDirty();
    harness.Step();
    EXPECT_EQ(mesh->RebuildCount(), 2u);
    box->Transform().SetSizeDelta({60, 60});
    harness.Step();
    EXPECT_EQ(mesh->RebuildCount(), 3u);
    mesh->SetAlpha(0.5f);
    harness.Step();
    EXPECT_EQ(mesh->RebuildCount(), 4u);
    harness.Frames(2);
    // Each change above cost one rebuild, and frames without a change add none.
    EXPECT_EQ(mesh->RebuildCount(), 4u);
}

}  // namespace
}  // namespace engine
