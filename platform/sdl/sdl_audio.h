#pragma once

#include <unordered_map>

#include "platform/engine/ui/audio.h"

namespace engine {

struct MixerLibrary;

// SDL_mixer behind the engine's audio device. One-shots take any free mixer channel; controlled
// voices (music sources) get channels reserved for them, so a burst of effects never steals
// the music's channel. Headless runs open the silent dummy driver.
class SdlAudio final : public AudioDevice {
  public:
    // Opens the mixer; Ok() tells whether it worked (without it every call is silent).
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool Ok() const { return open_; }

    bool Load(AudioClip& clip) override;
    void Unload(AudioClip& clip) override;
    void PlayOneShot(const AudioClip& clip, float volume) override;
    Voice Play(const AudioClip& clip, bool loop, float volume) override;
    void SetVolume(Voice voice, float volume) override;
    void SetLoop(Voice voice, bool loop) override;
    void Pause(Voice voice) override;
    void Resume(Voice voice) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;

  private:
    struct VoiceState {
        int channel = -1;
        const void* chunk = nullptr;
        bool loop = false;
    };
    int FreeReservedChannel();
    const VoiceState* Find(Voice voice) const;

    const MixerLibrary* mix_;  // null when SDL_mixer could not be loaded
    bool open_ = false;
    std::unordered_map<Voice, VoiceState> voices_;
    Voice next_voice_ = 1;
};

}  // namespace engine
