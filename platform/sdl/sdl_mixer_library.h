#pragma once

#include <SDL_mixer.h>

namespace engine {

// The SDL_mixer calls the audio device makes, from the library loaded when the device first
// opens rather than with the program. SDL_mixer brings a score of decoders with it (MIDI synthesis,
// tracker modules, MP3, Opus, FLAC...) whose dynamic linking cost every start about 4 ms before
// its first frame, though nothing plays until after it.
struct MixerLibrary {
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_QuerySpec) QuerySpec;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_ReserveChannels) ReserveChannels;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_PlayChannel) PlayChannel;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_Pause) Pause;
    decltype(&Mix_Resume) Resume;
    decltype(&Mix_Paused) Paused;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_GetChunk) GetChunk;
};

// Loads SDL_mixer on the first call (main thread) and keeps it for the process; null, with one log
// line, when the library or one of its calls is missing.
const MixerLibrary* LoadMixerLibrary();

}  // namespace engine
