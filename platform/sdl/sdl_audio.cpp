#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/sdl/sdl_mixer_library.h"

namespace engine {
namespace {

constexpr int kChannels = 32;
constexpr int kReserved = 4;  // channels 0..3 belong to controlled voices

// Without a sound card the sound library's probing prints a screenful of its own lines; the game
// says it in one.
bool OpenMixer(const MixerLibrary& mix) {
    QuietStderr quiet;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    return mix.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
}

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudio::SdlAudio() : mix_(LoadMixerLibrary()) {
    if (!mix_) return;
    if (!OpenMixer(*mix_)) {
        // Without a sound card the game still needs sources that play and finish (music waits on
        // them), so fall back to the silent driver rather than to no audio at all. The sound
        // switches work as ever; they just have nothing to switch.
        const char* driver = SDL_GetCurrentAudioDriver();
        const bool silent_already = driver && std::string(driver) == "dummy";
        if (!silent_already) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        }
        if (silent_already || !OpenMixer(*mix_)) {
            Log::Error(std::string("Silent audio could not open: ") + SDL_GetError());
            return;
        }
        Log::Info("no audio device: sound off");
    }
    mix_->AllocateChannels(kChannels);
    mix_->ReserveChannels(kReserved);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (open_) {
        mix_->HaltChannel(-1);
        mix_->CloseAudio();
    }
}

bool SdlAudio::Load(AudioClip& clip) {
    if (clip.LoadState() == AudioDataLoadState::Loaded) return true;
    if (!open_) {
        clip.SetBackendData(nullptr, 0, AudioDataLoadState::Failed);
        return false;
    }
    Mix_Chunk* chunk = nullptr;
    if (!clip.Bytes().empty()) {
        const std::vector<std::uint8_t>& bytes = clip.Bytes();
        SDL_RWops* stream = bytes.size() <= static_cast<std::size_t>(INT32_MAX)
                                ? SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))
                                : nullptr;
        if (stream) chunk = mix_->LoadWAV_RW(stream, 1);
    } else {
        SDL_RWops* file = SDL_RWFromFile(clip.Path().c_str(), "rb");
        if (file) chunk = mix_->LoadWAV_RW(file, 1);
    }
    if (!chunk) {
        const std::string& source = clip.Bytes().empty() ? clip.Path() : clip.Name();
        Log::Error("Audio clip could not be loaded: " + source + " (" + SDL_GetError() + ")");
        clip.SetBackendData(nullptr, 0, AudioDataLoadState::Failed);
        return false;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    mix_->QuerySpec(&frequency, &format, &channels);
    int bytes_per_frame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * std::max(1, channels);
    double length = frequency > 0 && bytes_per_frame > 0
                        ? static_cast<double>(chunk->alen) / bytes_per_frame / frequency
                        : 0;
    clip.SetBackendData(chunk, length, AudioDataLoadState::Loaded);
    return true;
}

void SdlAudio::Unload(AudioClip& clip) {
    auto* chunk = static_cast<Mix_Chunk*>(clip.BackendData());
    if (!chunk) return;
    // A chunk must not be freed while a channel still plays it.
    for (int channel = 0; channel < kChannels; ++channel) {
        if (mix_->GetChunk(channel) == chunk) mix_->HaltChannel(channel);
    }
    mix_->FreeChunk(chunk);
    clip.SetBackendData(nullptr, 0, AudioDataLoadState::Unloaded);
}

void SdlAudio::PlayOneShot(const AudioClip& clip, float volume) {
    auto* chunk = static_cast<Mix_Chunk*>(clip.BackendData());
    if (!open_ || !chunk) return;
    int channel = mix_->PlayChannel(-1, chunk, 0);
    if (channel < 0) return;  // every channel busy: the newest effect is dropped, nothing else
    mix_->Volume(channel, MixVolume(volume));
}

int SdlAudio::FreeReservedChannel() {
    // A voice that has finished gives its channel back (paused ones still count as playing).
    std::erase_if(voices_, [this](const auto& entry) {
        return mix_->Playing(entry.second.channel) == 0 ||
               mix_->GetChunk(entry.second.channel) != entry.second.chunk;
    });
    for (int channel = 0; channel < kReserved; ++channel) {
        bool taken = std::any_of(voices_.begin(), voices_.end(),
                                 [&](const auto& entry) { return entry.second.channel == channel; });
        if (!taken) return channel;
    }
    return -1;
}

const SdlAudio::VoiceState* SdlAudio::Find(Voice voice) const {
    auto found = voices_.find(voice);
    return found == voices_.end() ? nullptr : &found->second;
}

AudioDevice::Voice SdlAudio::Play(const AudioClip& clip, bool loop, float volume) {
    auto* chunk = static_cast<Mix_Chunk*>(clip.BackendData());
    if (!open_ || !chunk) return 0;
    int channel = FreeReservedChannel();
    if (channel < 0) {
        Log::Error("Audio: no free channel for " + clip.Name());
        return 0;
    }
    if (mix_->PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return 0;
    mix_->Volume(channel, MixVolume(volume));
    Voice voice = next_voice_++;
    voices_[voice] = {channel, chunk, loop};
    return voice;
}

void SdlAudio::SetVolume(Voice voice, float volume) {
    if (const VoiceState* state = Find(voice)) mix_->Volume(state->channel, MixVolume(volume));
}

void SdlAudio::SetLoop(Voice voice, bool loop) {
    // SDL_mixer fixes the loop count when a channel starts; the new flag applies from the next
    // start. A source that turns looping on keeps playing its current pass to the end.
    auto found = voices_.find(voice);
    if (found != voices_.end()) found->second.loop = loop;
}

void SdlAudio::Pause(Voice voice) {
    if (const VoiceState* state = Find(voice)) mix_->Pause(state->channel);
}

void SdlAudio::Resume(Voice voice) {
    if (const VoiceState* state = Find(voice)) mix_->Resume(state->channel);
}

void SdlAudio::Stop(Voice voice) {
    auto found = voices_.find(voice);
    if (found == voices_.end()) return;
    if (mix_->GetChunk(found->second.channel) == found->second.chunk)
        mix_->HaltChannel(found->second.channel);
    voices_.erase(found);
}

bool SdlAudio::IsPlaying(Voice voice) const {
    const VoiceState* state = Find(voice);
    if (!state) return false;
    return mix_->Playing(state->channel) != 0 && mix_->Paused(state->channel) == 0 &&
           mix_->GetChunk(state->channel) == state->chunk;
}

}  // namespace engine
