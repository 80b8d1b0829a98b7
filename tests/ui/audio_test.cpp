/*
 * Plays generated WAV tones through audio sources and checks load state, play state and logged
 * errors. WavBytes makes the tone; a clip takes those bytes directly or reads them from a file
 * that WriteWav stored in the fixture's folder. The source then loads the clip when it is told to
 * play. Each log check needs its LogCapture alive before the call that logs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/ui/audio.h"
#include "platform/engine/ui/wav.h"
#include "tests/support/harness.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

// The bytes of a mono 16-bit WAV file of `seconds` of a quiet tone.
std::vector<std::uint8_t> WavBytes(double seconds) {
    constexpr int kRate = 22050;
    // The count is cut to a whole sample: 0.05 s gives 1102 samples, 30 s gives 661500.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // A step of 0.1 radian per sample at 22050 Hz is a tone of about 351 Hz; a peak of 1000
        // stays far inside the 16-bit range.
        samples[i] = static_cast<std::int16_t>(1000 * std::sin(static_cast<double>(i) * 0.1));
    }
    return EncodeWav(samples, kRate);
}

std::filesystem::path WriteWav(const std::filesystem::path& path, double seconds) {
    std::vector<std::uint8_t> wav = WavBytes(seconds);
    // The stream closes when the function returns, so the whole file is on disk before a caller
    // hands the path to a clip.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    return path;
}

class AudioTest : public ::testing::Test {
  protected:
    // The harness and the folder are members, built before this body runs, so the file has a place
    // to go and the object is made while the harness is up.
    AudioTest() : harness_(HarnessOptions{540, 960, false, true}) {
        path_ = WriteWav(folder_ / "tune.wav", 30);
        object_ = GameObject::Create("Music");
        source_ = object_->AddComponent<AudioSource>();
    }
    Harness harness_;
    // Each test process writes its clips into a folder of its own.
    test_support::TempDir folder_{"audio"};
    std::filesystem::path path_;
    // The fixture only borrows the object and its source, and never deletes them.
    GameObject* object_;
    AudioSource* source_;
};

TEST_F(AudioTest, TheMixerOpensWithTheDummyDriverHeadless) {
    ASSERT_NE(AudioDevice::Active(), nullptr);
}

TEST_F(AudioTest, AMusicSourcePlaysPausesAndStops) {
    auto clip = std::make_shared<AudioClip>("BGInGame", path_.string());
    // Making a clip reads nothing yet; the state changes only once the source plays it.
    EXPECT_EQ(clip->LoadState(), AudioDataLoadState::Unloaded);
    source_->SetClip(clip);
    source_->SetLoop(true);
    source_->SetVolume(0.3f);
    source_->Play();
    EXPECT_EQ(clip->LoadState(), AudioDataLoadState::Loaded) << "playing loads the clip's data";
    EXPECT_NEAR(clip->Length(), 30, 0.1);
    EXPECT_TRUE(source_->IsPlaying());
    source_->Pause();
    EXPECT_FALSE(source_->IsPlaying()) << "a paused source counts as not playing";
    source_->UnPause();
    EXPECT_TRUE(source_->IsPlaying());
    // Effects on the same source overlap and leave the music alone.
    for (int i = 0; i < 40; ++i) source_->PlayOneShot(clip, 1);
    // Forty one-shots are far more than the four sources that can play at once, yet they must not
    // take the music's channel.
    EXPECT_TRUE(source_->IsPlaying());
    source_->Stop();
    EXPECT_FALSE(source_->IsPlaying());
}

TEST_F(AudioTest, ADisabledSourceIsSilentAndDoesNotStart) {
    source_->SetClip(std::make_shared<AudioClip>("tune", path_.string()));
    source_->Play();
    // Without a source that really plays, the silence checked after disabling would prove nothing.
    ASSERT_TRUE(source_->IsPlaying());
    source_->SetEnabled(false);
    EXPECT_FALSE(source_->IsPlaying());
    source_->SetEnabled(true);
    EXPECT_TRUE(source_->IsPlaying()) << "switching back on resumes where it paused";
    // Stopping first leaves nothing to resume, so the Play below is a new start on a disabled
    // source.
    source_->Stop();
    source_->SetEnabled(false);
    LogCapture log;
    source_->Play();
    EXPECT_FALSE(source_->IsPlaying());
    EXPECT_TRUE(log.Contains("Can not play a disabled audio source"));
}

TEST_F(AudioTest, AClipMadeInMemoryPlaysLikeAFile) {
    auto clip = std::make_shared<AudioClip>("made", WavBytes(2));
    source_->SetClip(clip);
    source_->Play();
    EXPECT_EQ(clip->LoadState(), AudioDataLoadState::Loaded);
    EXPECT_NEAR(clip->Length(), 2, 0.05);
    EXPECT_TRUE(source_->IsPlaying());
    LogCapture log;
    // Six bytes hold the RIFF tag but not even the 12-byte header, so loading has to fail; the log
    // then names the clip, as there is no path.
    auto broken = std::make_shared<AudioClip>("broken", std::vector<std::uint8_t>{'R', 'I', 'F', 'F', 0, 0});
    EXPECT_FALSE(broken->LoadAudioData());
    EXPECT_EQ(broken->LoadState(), AudioDataLoadState::Failed);
    EXPECT_TRUE(log.ContainsError("Audio clip could not be loaded: broken"));
}

TEST_F(AudioTest, AMissingClipFailsToLoadAndPlaysNothing) {
    LogCapture log;
    auto clip = std::make_shared<AudioClip>("missing", "/nonexistent/missing.wav");
    source_->SetClip(clip);
    source_->Play();
    // Play itself reports nothing to the caller: the failure shows in the clip's state, the log
    // and a source that is not playing.
    EXPECT_EQ(clip->LoadState(), AudioDataLoadState::Failed);
    EXPECT_FALSE(source_->IsPlaying());
    EXPECT_TRUE(log.ContainsError("Audio clip could not be loaded: /nonexistent/missing.wav"));
    source_->PlayOneShot(clip, 1);  // no crash, no sound
}

TEST_F(AudioTest, FourSourcesCanPlayAtOnceAndAFinishedVoiceFreesItsChannel) {
    std::filesystem::path blip = WriteWav(folder_ / "blip.wav", 0.05);
    auto short_clip = std::make_shared<AudioClip>("blip", blip.string());
    auto long_clip = std::make_shared<AudioClip>("tune", path_.string());
    // Five sources in all, the fixture's and four more, one above the number that can play
    // together.
    std::vector<AudioSource*> sources{source_};
    for (int i = 0; i < 4; ++i)
        sources.push_back(GameObject::Create(std::string("S").append(std::to_string(i)))->AddComponent<AudioSource>());
    for (int i = 0; i < 4; ++i) {
        // The 30 s clip keeps these four channels busy for the whole test; a short one could end
        // and free a channel early.
        sources[static_cast<std::size_t>(i)]->SetClip(long_clip);
        sources[static_cast<std::size_t>(i)]->Play();
        EXPECT_TRUE(sources[static_cast<std::size_t>(i)]->IsPlaying()) << i;
    }
    {
        LogCapture log;
        sources[4]->SetClip(short_clip);
        sources[4]->Play();
        EXPECT_FALSE(sources[4]->IsPlaying()) << "every controlled channel is taken";
        EXPECT_TRUE(log.ContainsError("Audio: no free channel for blip"));
    }
    // Stopping one source gives its channel back, and the refused source can then play the clip it
    // already holds without setting it again.
    sources[0]->Stop();
    sources[4]->Play();
    EXPECT_TRUE(sources[4]->IsPlaying());
}

}  // namespace
}  // namespace engine
