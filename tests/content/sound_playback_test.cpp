// The shipped clips through the real SDL_mixer backend, on its silent dummy driver.
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/SoundData.h"
#include "platform/engine/ui/audio.h"
#include "platform/sdl/sdl_audio.h"

namespace {

// The driver is set before SdlAudio is built, since opening the device reads it. The 0 keeps a
// driver already chosen in the environment.
TEST(ShippedSounds, TheMixerDecodesEveryClip) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::SdlAudio audio;
    if (!audio.Ok()) GTEST_SKIP() << "the audio mixer could not open";
    const SoundTables tables = LoadShippedSoundTables();
    int clips = 0;
    for (const SoundData* table : {&tables.musicData, &tables.effectSoundData}) {
        for (const auto& [type, path] : table->soundCollection) {
            engine::AudioClip clip(std::string(SoundTypeName(type)), path);
            ASSERT_TRUE(audio.Load(clip)) << path;
            // Length is read after Load, so it reflects the decoded file.
            EXPECT_GT(clip.Length(), 0.01) << path;
            audio.PlayOneShot(clip, 1.0f);
            audio.Unload(clip);
            ++clips;
        }
    }
    // 2 music clips and 25 effects; empty tables would otherwise pass unnoticed.
    EXPECT_EQ(clips, 27);
}

}  // namespace
