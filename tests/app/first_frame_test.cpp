// The start of a run up to its first frame carries only what that frame needs: the audio device
// opens after it, once, and sound plays from the next frame on as it did when the device opened
// with the window; the hidden home screen is built after it, once, where the scene had it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analytics/ServicesTemplate.h"
#include "app/app_runner.h"
#include "app/game_launch.h"
#include "app/game_services.h"
#include "app/options.h"
#include "app/service_options.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/audio.h"
#include "platform/engine/ui/wav.h"
#include "platform/engine/world.h"
#include "platform/services/reachability.h"
#include "tests/support/temp_dir.h"

namespace {

struct Frame {
    engine::AudioDevice* at_start = nullptr;  // before the frame's step
    engine::AudioDevice* at_end = nullptr;    // after it, before it is drawn
};

TEST(FirstFrame, TheAudioDeviceOpensOnceAfterTheFirstFrameAndThenPlays) {
    engine::LogCapture log;
    engine::AppOptions options;
    options.headless = true;
    options.audio = true;
    options.frames = 5;
    std::vector<Frame> frames;
    const std::vector<std::int16_t> tone(4410, 1000);
    const auto clip = std::make_shared<engine::AudioClip>("tone", engine::EncodeWav(tone, 44100));
    engine::AudioDataLoadState played = engine::AudioDataLoadState::Unloaded;
    const int code = engine::RunApp(options, [&](engine::World& world) {
        engine::AudioSource* source =
            engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
        world.AddFrameCallback(engine::FramePhase::Input, [&frames, &clip, &played, source] {
            frames.push_back({engine::AudioDevice::Active(), nullptr});
            engine::Log::Info("frame " + std::to_string(frames.size()) + " begins");
            // The third frame plays a sound, as a tap would.
            if (frames.size() == 3) {
                source->PlayOneShot(clip);
                played = clip->LoadState();
                // Its data goes back while the device that decoded it is still there.
                clip->UnloadAudioData();
            }
        });
        world.AddFrameCallback(engine::FramePhase::EndOfFrame,
                               [&frames] { frames.back().at_end = engine::AudioDevice::Active(); });
    });
    EXPECT_EQ(code, 0);
    ASSERT_EQ(frames.size(), 5u);
    // Nothing of the first frame saw a device: it opened after that frame was drawn.
    EXPECT_EQ(frames[0].at_start, nullptr);
    EXPECT_EQ(frames[0].at_end, nullptr);
    std::set<engine::AudioDevice*> devices;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        EXPECT_NE(frames[i].at_start, nullptr) << "frame " << i + 1;
        devices.insert(frames[i].at_start);
        devices.insert(frames[i].at_end);
    }
    EXPECT_EQ(devices.size(), 1u) << "the device opens once and stays for the run";
    EXPECT_EQ(played, engine::AudioDataLoadState::Loaded) << "a sound after the first frame plays";
    // The first frame was shown between the first and second frames' steps, once.
    std::vector<std::string> lines;
    for (const engine::LogLine& line : log.Lines()) {
        if (line.text == "First frame shown" || line.text.ends_with(" begins")) lines.push_back(line.text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"frame 1 begins", "First frame shown", "frame 2 begins",
                                               "frame 3 begins", "frame 4 begins", "frame 5 begins"}));
    EXPECT_EQ(engine::AudioDevice::Active(), nullptr) << "the device goes with the run";
}

TEST(FirstFrame, AMutedRunNeverOpensTheAudioDevice) {
    engine::AppOptions options;
    options.headless = true;
    options.audio = false;
    options.frames = 3;
    std::vector<engine::AudioDevice*> seen;
    const int code = engine::RunApp(options, [&seen](engine::World& world) {
        world.AddFrameCallback(engine::FramePhase::Input,
                               [&seen] { seen.push_back(engine::AudioDevice::Active()); });
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen, (std::vector<engine::AudioDevice*>{nullptr, nullptr, nullptr}));
}

// What a frame's start finds of the home scene: the frame before it has been drawn by then.
struct HomeSceneSeen {
    bool loading = false;
    int home_screens = 0;
    bool home_active = false;
    bool home_under_loading = false;
};

HomeSceneSeen LookAtHomeScene(engine::World& world) {
    HomeSceneSeen seen;
    engine::GameObject* canvas = world.FindObject("HomeCanvas");
    if (!canvas) return seen;
    int loading_index = -1;
    int home_index = -1;
    for (std::size_t i = 0; i < canvas->ChildCount(); ++i) {
        engine::GameObject* child = canvas->Child(i);
        if (child->Name() == "LoadingScreen") {
            seen.loading = true;
            loading_index = static_cast<int>(i);
        } else if (child->Name() == "HomeScreen") {
            ++seen.home_screens;
            home_index = static_cast<int>(i);
            seen.home_active = child->ActiveInHierarchy();
        }
    }
    seen.home_under_loading = home_index >= 0 && home_index < loading_index;
    return seen;
}

TEST(FirstFrame, TheHiddenHomeScreenIsBuiltOnceAfterTheFirstFrameUnderTheLoadingScreen) {
    test_support::TempDir dir("first-frame");
    ServiceOptions service_options;
    service_options.data_dir = dir / "data";
    service_options.network = services::NetworkReachability::NotReachable;
    engine::AppOptions options;
    options.headless = true;
    options.audio = false;
    options.frames = 30;
    ServicesTemplate::Reset();
    GameServices game_services(service_options);
    std::vector<HomeSceneSeen> frames;
    const int code = engine::RunApp(options, [&](engine::World& world) {
        InstallGameServices(game_services);
        StartGame(world);
        world.AddFrameCallback(engine::FramePhase::Input,
                               [&frames, &world] { frames.push_back(LookAtHomeScene(world)); });
    });
    ServicesTemplate::Reset();
    EXPECT_EQ(code, 0);
    ASSERT_EQ(frames.size(), 30u);
    // The first frame drew the loading screen with no home screen behind it.
    EXPECT_TRUE(frames[1].loading);
    EXPECT_EQ(frames[1].home_screens, 0);
    // From the second frame on there is one, hidden, under the loading screen, as the scene had it.
    for (std::size_t i = 2; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].home_screens, 1) << "frame " << i + 1;
        EXPECT_FALSE(frames[i].home_active) << "frame " << i + 1;
        EXPECT_TRUE(frames[i].home_under_loading) << "frame " << i + 1;
    }
}

}  // namespace
