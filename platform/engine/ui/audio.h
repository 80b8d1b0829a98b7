#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace engine {

enum class AudioDataLoadState { Unloaded, Loading, Loaded, Failed };

class AudioDevice;

// A sound file the game plays, from a path or from the file's bytes in memory (a sound made at
// run time). Its data is decoded on first use or when asked; a clip whose file is missing or
// broken reports Failed and plays nothing.
class AudioClip {
  public:
    AudioClip(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}
    AudioClip(std::string name, std::vector<std::uint8_t> file_bytes)
        : name_(std::move(name)), bytes_(std::move(file_bytes)) {}
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    // The file's bytes for a clip made in memory; empty for a clip read from its path.
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    AudioDataLoadState LoadState() const { return state_; }
    bool LoadAudioData();
    void UnloadAudioData();
    double Length() const { return length_; }

    // For the device: its decoded data.
    void* BackendData() const { return backend_; }
    void SetBackendData(void* data, double length_seconds, AudioDataLoadState state) {
        backend_ = data;
        length_ = length_seconds;
        state_ = state;
    }

  private:
    std::string name_;
    std::string path_;
    std::vector<std::uint8_t> bytes_;
    AudioDataLoadState state_ = AudioDataLoadState::Unloaded;
    void* backend_ = nullptr;
    double length_ = 0;
    AudioDevice* loaded_by_ = nullptr;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

// Where sound goes. The SDL backend installs itself; without one every call is silent and a
// clip's data never loads (tests that do not need sound).
class AudioDevice {
  public:
    using Voice = int;  // 0: none
    virtual ~AudioDevice();

    virtual bool Load(AudioClip& clip) = 0;
    virtual void Unload(AudioClip& clip) = 0;
    // A voice that plays once and is forgotten; overlapping voices mix.
    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
    // A voice the caller controls (a music source).
    virtual Voice Play(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual void SetLoop(Voice voice, bool loop) = 0;
    virtual void Pause(Voice voice) = 0;
    virtual void Resume(Voice voice) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;

    static AudioDevice* Active();
    static AudioDevice* SetActive(AudioDevice* device);
};

// Plays clips on an object: one controlled voice (clip, loop, volume, play, pause, stop) plus
// any number of one-shots. A disabled source is silent: its voice pauses, and it does not start.
class AudioSource final : public Behaviour<AudioSource> {
  public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    const AudioClipPtr& Clip() const { return clip_; }
    void SetClip(AudioClipPtr clip);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    float Volume() const { return volume_; }
    void SetVolume(float volume);

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Playing and not paused (a paused or finished source is not playing).
    bool IsPlaying() const;
    void PlayOneShot(const AudioClipPtr& clip, float volume_scale = 1);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    AudioClipPtr clip_;
    bool loop_ = false;
    float volume_ = 1;
    AudioDevice::Voice voice_ = 0;
    bool paused_ = false;
    bool paused_by_disable_ = false;
};

}  // namespace engine
