/*
 * Checks the easing functions from four sides: end points and names for the whole enum, exact
 * samples from a table, the symmetry between In and Out curves, and steady growth. The loops walk
 * the enum by number, so they depend on its values being contiguous from zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/easing.h"

namespace {

using engine::Ease;
using engine::Evaluate;

// Relies on InOutBounce being the last enumerator. A curve added after it would be left out of the
// loops below without any failure.
constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

TEST(Easing, EveryCurveRunsFromZeroToOneClampsAndHasAName) {
    for (int i = 0; i < kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(engine::EaseName(ease)));
        EXPECT_EQ(Evaluate(ease, 0), 0);
        EXPECT_EQ(Evaluate(ease, 1), 1);
        EXPECT_EQ(Evaluate(ease, -0.5f), 0);
        EXPECT_EQ(Evaluate(ease, 3), 1);
        // NaN compares false with both bounds, so a plain range clamp could let it through; it has
        // to come out as 0.
        EXPECT_EQ(Evaluate(ease, std::numeric_limits<float>::quiet_NaN()), 0);
        EXPECT_EQ(engine::ParseEase(engine::EaseName(ease)), ease);
    }
    EXPECT_EQ(engine::ParseEase("InSine"), Ease::InSine);
    // Name lookup is case-sensitive, and an unknown name gives an empty optional, not a default
    // curve.
    EXPECT_EQ(engine::ParseEase("insine"), std::nullopt);
}

TEST(Easing, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The values follow from the formulas: InQuad at 0.5 is 0.5 squared, 0.25, and InOutCubic at
    // 0.75 is 1 - 4 * 0.25^3 = 0.9375. InBack going below 0 and OutBack above 1 are intended
    // overshoot.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},   {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InOutSine, 0.5f, 0.5f},       {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},  {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},    {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutElastic, 0.5f, 1.015625f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << engine::EaseName(c.ease) << " at " << c.t;
    }
}

TEST(Easing, OutCurvesMirrorInCurves) {
    const std::pair<Ease, Ease> pairs[] = {
        {Ease::InSine, Ease::OutSine},       {Ease::InQuad, Ease::OutQuad},
        {Ease::InCubic, Ease::OutCubic},     {Ease::InQuart, Ease::OutQuart},
        {Ease::InQuint, Ease::OutQuint},     {Ease::InExpo, Ease::OutExpo},
        {Ease::InCirc, Ease::OutCirc},       {Ease::InBack, Ease::OutBack},
        {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce},
    };
    for (auto [in, out] : pairs) {
        for (float t = 0.05f; t < 1; t += 0.05f) {
            // For the quad pair at t = 0.25, both sides give 1 - 0.75^2 = 0.4375. The tolerance is
            // wider than in the table because t gathers rounding error as it is stepped.
            EXPECT_NEAR(Evaluate(out, t), 1 - Evaluate(in, 1 - t), 1e-4f)
                << engine::EaseName(out) << " at " << t;
        }
    }
}

TEST(Easing, CurvesWithoutOvershootNeverGoBackwards) {
    for (int i = 0; i < kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        const std::string_view name = engine::EaseName(ease);
        // These families swing back or leave the 0 to 1 range by design; InBack is about -0.088 at
        // its middle.
        if (name.ends_with("Back") || name.ends_with("Elastic") || name.ends_with("Bounce")) continue;
        float previous = 0;
        for (int step = 1; step <= 100; ++step) {
            const float value = Evaluate(ease, static_cast<float>(step) / 100);
            EXPECT_GE(value, previous - 1e-6f) << name << " at step " << step;
            EXPECT_LE(value, 1.f) << name;
            previous = value;
        }
    }
}

}  // namespace
