// Music and effects through the real mixer (its silent dummy driver plays in real time), with
// short tunes in place of the shipped tracks so a track's end comes quickly.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/ui/audio.h"
#include "platform/engine/ui/wav.h"
#include "platform/services/save_store.h"
#include "shell/KeyES3Manager.h"
#include "shell/SoundController.h"
#include "tests/support/game_harness.h"

namespace {

using test_support::GameHarness;
using test_support::GameHarnessOptions;

// Plays quarter-second tunes through the mixer to check when music starts, loops, fades and stops.
// WriteTune encodes a sine wave as a WAV file and returns its path; Start stores the music switch,
// starts the game and puts two such files into the controller's collection before waiting for the
// home screen. Tests wait in two ways: the harness's Wait for fades, and RealTimeUntil for what
// the mixer plays, because a track ends only as real time passes.
std::string WriteTune(const std::filesystem::path& path, double seconds, double pitch) {
    const int rate = 22050;
    // The product is cut to a whole number: 0.25 s at 22050 samples a second is 5512.5, so 5512
    // samples.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    // At 440 Hz one wave spans about 50 samples. The peak of 8000 stays well inside the 16-bit
    // range, so the cast cannot overflow.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * pitch * static_cast<double>(i) / rate));
    const std::vector<std::uint8_t> wav = engine::EncodeWav(samples, rate);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    return path.string();
}

class MusicTest : public testing::Test {
  protected:
    void Start(bool music_on) {
        GameHarnessOptions options;
        options.audio = true;
        options.before_start = [music_on](services::SaveStore& store) {
            store.SaveBool(KeyES3Manager::KeyTuT, true);
            store.SaveBool("music", music_on);
        };
        // The store hook must be set before this line, since building the harness starts the game.
        game_ = std::make_unique<GameHarness>(options);
        sound_ = SoundController::I();
        ASSERT_NE(sound_, nullptr);
        if (!engine::AudioDevice::Active()) GTEST_SKIP() << "the mixer could not open";
        // Short tracks, so the first one ends within the test.
        sound_->musicData.soundCollection.InsertOrAssign(
            SoundType::BGHome1, WriteTune(game_->DataDir() / "home.wav", 0.25, 440));
        sound_->musicData.soundCollection.InsertOrAssign(
            SoundType::BGInGame, WriteTune(game_->DataDir() / "ingame.wav", 0.25, 660));
        ASSERT_TRUE(game_->WaitForObject("HomeCanvas/HomeScreen", 10));
    }

    engine::AudioSource& Music() { return *sound_->musicSource.Get(); }
    // Gives an empty string when no clip is set, so tests can compare names without checking for
    // null.
    std::string Track() { return Music().Clip() ? Music().Clip()->Name() : ""; }

    // Steps frames while real time passes, until `done` holds (the mixer plays in real time).
    bool RealTimeUntil(const std::function<bool()>& done, double seconds) {
        // Returns false on timeout. Tests use that both ways: ASSERT_TRUE waits for an event,
        // while ASSERT_FALSE demands that it does not happen during the whole span.
        const auto guard = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > guard) return false;
            game_->Step();
            // The short sleep lets real time pass for the mixer between frames and keeps the loop
            // from spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        return true;
    }

    std::unique_ptr<GameHarness> game_;
    SoundController* sound_ = nullptr;
};

TEST_F(MusicTest, TheFirstTrackPlaysOnceThenFadesBackInLoopingAtAThird) {
    Start(true);
    EXPECT_EQ(Track(), "BGHome1");
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_FALSE(Music().Loop());
    const float scene_volume = Music().Volume();

    ASSERT_TRUE(RealTimeUntil([this] { return !Music().IsPlaying(); }, 5)) << "the first play never ended";
    // The fade must not begin while the first play is running, so the volume is still the one the
    // scene set.
    EXPECT_FLOAT_EQ(Music().Volume(), scene_volume);
    // Fade down to 0.1 over a second, then the track again, looping, up to 0.3.
    game_->Wait(1.05);
    // The one-second fade down is over, with 0.05 s to spare, and the second play has begun.
    EXPECT_TRUE(Music().Loop());
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_EQ(Track(), "BGHome1");
    game_->Wait(1.05);
    EXPECT_NEAR(Music().Volume(), 0.3f, 1e-4);
    // 0.8 s is more than three lengths of the 0.25 s tune, so a track that did not loop would have
    // stopped by now.
    ASSERT_FALSE(RealTimeUntil([this] { return !Music().IsPlaying(); }, 0.8)) << "the loop stopped";
}

TEST_F(MusicTest, ALaterTrackReplacesTheLoopAtOnceAndLoops) {
    Start(true);
    // Waits until the first play and its fade have given way to the looping play, so the calls
    // below replace a loop.
    ASSERT_TRUE(RealTimeUntil([this] { return Music().Loop() && Music().IsPlaying(); }, 5));
    sound_->PlayMusic(SoundType::BGInGame);
    EXPECT_EQ(Track(), "BGInGame");
    sound_->PlayMusic(SoundType::BGHome1);
    EXPECT_EQ(Track(), "BGHome1");
    EXPECT_TRUE(Music().IsPlaying());
    // The name is watched as well as the playing state, so a late switch to another track fails
    // too.
    ASSERT_FALSE(RealTimeUntil([this] { return !Music().IsPlaying() || Track() != "BGHome1"; }, 0.8));
}

TEST_F(MusicTest, MusicSwitchedOnAfterATrackWasAskedForPlaysThatTrackLooping) {
    Start(false);
    EXPECT_FALSE(Music().IsPlaying()) << "music is off";
    // Nothing is heard, but the request must be remembered: switching music on below starts this
    // track and not the home one.
    sound_->PlayMusic(SoundType::BGInGame);
    EXPECT_FALSE(Music().IsPlaying());
    sound_->SetMusicOn(true);
    EXPECT_EQ(Track(), "BGInGame");
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_TRUE(Music().Loop());
    ASSERT_FALSE(RealTimeUntil([this] { return !Music().IsPlaying(); }, 0.8)) << "it played once only";

    sound_->SetMusicOn(false);
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_EQ(game_->Store().LoadBool("music"), false);
}

TEST_F(MusicTest, AMissingSoundIsReportedByNameAndPlaysNothing) {
    Start(true);
    // The capture has to exist before the calls whose errors it is to hold.
    engine::LogCapture log;
    sound_->PlayOneShot(SoundType::New_element, 1);
    EXPECT_TRUE(log.ContainsError("SoundCollection does not have New_element"));
    sound_->PlayMusic(SoundType::Click);
    EXPECT_TRUE(log.ContainsError("SoundCollection does not have Click"));
    // A failed request also clears the clip, so the earlier track does not stay set.
    EXPECT_EQ(Music().Clip(), nullptr);
}

}  // namespace
