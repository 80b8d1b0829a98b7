#include "platform/sdl/sdl_mixer_library.h"

#include <SDL.h>

#include <string>

#include "platform/engine/log.h"

namespace engine {
namespace {

// The library under its run-time name, which a machine without the development files has too.
#if defined(_WIN32)
constexpr const char* kMixerFile = "SDL2_mixer.dll";
#elif defined(__APPLE__)
constexpr const char* kMixerFile = "libSDL2_mixer-2.0.0.dylib";
#elif defined(__ANDROID__)
constexpr const char* kMixerFile = "libSDL2_mixer.so";
#else
constexpr const char* kMixerFile = "libSDL2_mixer-2.0.so.0";
#endif

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    if (!function) Log::Error(std::string("SDL_mixer has no ") + name);
    return function != nullptr;
}

bool Load(MixerLibrary& mixer) {
    void* library = SDL_LoadObject(kMixerFile);
    if (!library) {
        Log::Error(std::string("SDL_mixer could not be loaded: ") + SDL_GetError());
        return false;
    }
    // Every call is looked up, so one missing call does not hide the others from the log.
    bool all = true;
    all = Resolve(library, "Mix_OpenAudio", mixer.OpenAudio) && all;
    all = Resolve(library, "Mix_CloseAudio", mixer.CloseAudio) && all;
    all = Resolve(library, "Mix_QuerySpec", mixer.QuerySpec) && all;
    all = Resolve(library, "Mix_AllocateChannels", mixer.AllocateChannels) && all;
    all = Resolve(library, "Mix_ReserveChannels", mixer.ReserveChannels) && all;
    all = Resolve(library, "Mix_LoadWAV_RW", mixer.LoadWAV_RW) && all;
    all = Resolve(library, "Mix_FreeChunk", mixer.FreeChunk) && all;
    all = Resolve(library, "Mix_PlayChannel", mixer.PlayChannel) && all;
    all = Resolve(library, "Mix_HaltChannel", mixer.HaltChannel) && all;
    all = Resolve(library, "Mix_Volume", mixer.Volume) && all;
    all = Resolve(library, "Mix_Pause", mixer.Pause) && all;
    all = Resolve(library, "Mix_Resume", mixer.Resume) && all;
    all = Resolve(library, "Mix_Paused", mixer.Paused) && all;
    all = Resolve(library, "Mix_Playing", mixer.Playing) && all;
    all = Resolve(library, "Mix_GetChunk", mixer.GetChunk) && all;
    // The library stays loaded for the process: chunks and the mixer's thread live in it.
    if (!all) SDL_UnloadObject(library);
    return all;
}

}  // namespace

const MixerLibrary* LoadMixerLibrary() {
    static MixerLibrary mixer{};
    static const bool loaded = Load(mixer);
    return loaded ? &mixer : nullptr;
}

}  // namespace engine
