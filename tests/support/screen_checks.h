#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/math.h"
#include "kit/Theme.h"
#include "tests/support/game_harness.h"

namespace test_support {

// A screen size in pixels; the canvas is 1080 x 1920 whatever it is.
struct ScreenSize {
    int width;
    int height;
};

// Where the screenshot `name` at `size` goes: into $MIXMERGE_SCREENSHOT_DIR when it is set, for
// looking at the screens, else into the run's own data dir, which goes with the test.
inline std::filesystem::path ShotPath(const GameHarness& game, const std::string& name, ScreenSize size) {
    const char* dir = std::getenv("MIXMERGE_SCREENSHOT_DIR");
    std::filesystem::path folder = dir && *dir ? std::filesystem::path(dir) : game.DataDir();
    std::filesystem::create_directories(folder);
    return folder / (name + "-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png");
}

// The pixel under a canvas point (1080 x 1920, y down), at this screen's scale; clear when the
// point is off the drawn frame, which no colour of the sheet matches.
inline engine::Color CanvasPixel(GameHarness& game, ScreenSize size, float x, float y) {
    const float scale = static_cast<float>(size.width) / theme::kCanvasWidth;
    return game.Engine().PixelAt(static_cast<int>(x * scale), static_cast<int>(y * scale)).value_or(engine::Color{});
}

// The renderer's blending and scaling round a little: colours match within a few steps of 255.
inline void ExpectColor(engine::Color actual, engine::Color expected, const std::string& where) {
    const float tolerance = 6.0f / 255;
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

}  // namespace test_support
