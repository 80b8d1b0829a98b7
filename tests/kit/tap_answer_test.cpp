#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/audio.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/wav.h"
#include "platform/services/device_services.h"
#include "platform/services/haptics.h"
#include "kit/Theme.h"
#include "kit/LookKit.h"
#include "tests/support/harness.h"

namespace kit {
namespace {

using engine::Harness;
using engine::HarnessOptions;

// A short beep, made in memory, for a click handler that plays an effect of its own.
engine::AudioClipPtr Beep() {
    const int rate = 22050;
    std::vector<std::int16_t> samples(rate / 20);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(6000 * std::sin(0.2 * static_cast<double>(i)));
    return std::make_shared<engine::AudioClip>("Beep", engine::EncodeWav(samples, rate));
}

// A kit button on a screen, with the real mixer (silent driver) and the desktop haptics, so the
// watch sees what a click handler really plays.
class TapAnswerTest : public testing::Test {
  protected:
    void SetUp() override {
        HarnessOptions options;
        options.audio = true;
        harness_ = std::make_unique<Harness>(options);
        mixer_ = engine::AudioDevice::Active();
        if (!mixer_) GTEST_SKIP() << "the mixer could not open";
        services::Devices().haptics = &haptics_;
        GameObject* screen = MakeScreen("Screen");
        effects_ = GameObject::Create("Effects", screen)->AddComponent<engine::AudioSource>();
        button_ = MakeButton(screen, "Play", {240, 800, 600, 144}, "Play", theme::kEmoji);
        button_->OnClick().AddListener([this] {
            ++clicks_;
            if (on_click_) on_click_();
        });
        SetPressHook([this] { ++kit_taps_; });
        harness_->Step();
        point_ = *harness_->Auto().ScreenPointOf("Screen/Play");
    }

    void TearDown() override {
        SetPressHook({});
        harness_.reset();
        services::Devices().haptics = nullptr;
    }

    void Press() {
        harness_->Ui().QueuePointerDown(point_, engine::PointerSource::Touch);
        harness_->Step();
    }
    void Release(engine::Vec2 where) {
        harness_->Ui().QueuePointerUp(where, engine::PointerSource::Touch);
        harness_->Step();
        harness_->Step();
    }
    void Tap() {
        Press();
        Release(point_);
    }

    std::unique_ptr<Harness> harness_;
    engine::AudioDevice* mixer_ = nullptr;
    services::DesktopHaptics haptics_{false};
    engine::AudioSource* effects_ = nullptr;
    engine::Button* button_ = nullptr;
    engine::Vec2 point_;
    std::function<void()> on_click_;
    int clicks_ = 0;
    int kit_taps_ = 0;
};

TEST_F(TapAnswerTest, TheKitAnswersOnlyTheTapsItsScreenLeftSilent) {
    // Its first play decodes it while the watch stands in front of the mixer: it must still be
    // the mixer that frees it at the end (the leak checker sees it otherwise).
    engine::AudioClipPtr beep = Beep();
    struct Case {
        const char* handler;
        std::function<void()> on_click;
        int kit_taps;
    };
    const std::vector<Case> cases = {
        {"plays nothing", [] {}, 1},
        {"plays an effect (vibration off: no haptic with it)", [&] { effects_->PlayOneShot(beep); }, 0},
        {"asks for a haptic (sound off: no effect with it)",
         [] { services::Devices().haptics->Play(services::HapticPreset::LightImpact); }, 0},
        {"asks for a haptic the service drops while vibration is off",
         [this] {
             haptics_.SetEnabled(false);
             services::Devices().haptics->Play(services::HapticPreset::LightImpact);
         },
         0},
        {"hides its own button and plays nothing", [this] { button_->Owner().SetActive(false); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        button_->Owner().SetActive(true);
        haptics_.SetEnabled(true);
        harness_->Step();
        on_click_ = c.on_click;
        clicks_ = 0;
        kit_taps_ = 0;
        Tap();
        EXPECT_EQ(clicks_, 1);
        EXPECT_EQ(kit_taps_, c.kit_taps);
        // The watch is gone once the frame is over: the real devices are back in place.
        EXPECT_EQ(services::Devices().haptics, &haptics_);
        EXPECT_EQ(engine::AudioDevice::Active(), mixer_);
    }
}

TEST_F(TapAnswerTest, NoClickNoTap) {
    // A finger that slides off before letting go.
    Press();
    harness_->Ui().QueuePointerMove(harness_->Ui().CanvasToScreen({540, 1800}), engine::PointerSource::Touch);
    harness_->Step();
    Release(harness_->Ui().CanvasToScreen({540, 1800}));
    // A button that cannot be pressed.
    button_->SetInteractable(false);
    harness_->Step();
    Tap();
    EXPECT_EQ(clicks_, 0);
    EXPECT_EQ(kit_taps_, 0);
}

}  // namespace
}  // namespace kit
