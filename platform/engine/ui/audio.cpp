/*
 * Plays clips through one shared audio device, which may be absent. A clip has the active device
 * decode it on demand and remembers that device; a source keeps a voice number and hands it back
 * to the device for volume, looping, pause and stop. Two flags tell a pause by request from one by
 * disabling, so enabling a source resumes only what disabling silenced.
 */
#include "platform/engine/ui/audio.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace engine {
namespace {
AudioDevice* active_device = nullptr;
}  // namespace

AudioClip::~AudioClip() {
    UnloadAudioData();
}

bool AudioClip::LoadAudioData() {
    if (state_ == AudioDataLoadState::Loaded) return true;
    AudioDevice* device = AudioDevice::Active();
    if (!device) return false;
    loaded_by_ = device;
    return device->Load(*this);
}

void AudioClip::UnloadAudioData() {
    // Only the device that decoded the data may free it, and only while it is still installed.
    if (backend_ && loaded_by_ && loaded_by_ == AudioDevice::Active()) loaded_by_->Unload(*this);
    backend_ = nullptr;
    // Only Loaded is reset: a Failed clip still reports Failed after an unload, though
    // LoadAudioData will try it again.
    if (state_ == AudioDataLoadState::Loaded) state_ = AudioDataLoadState::Unloaded;
}

AudioDevice::~AudioDevice() {
    // Clips that outlive the device then find no match with their loader and don't call into it.
    if (active_device == this) active_device = nullptr;
}

AudioDevice* AudioDevice::Active() {
    return active_device;
}

AudioDevice* AudioDevice::SetActive(AudioDevice* device) {
    AudioDevice* previous = active_device;
    active_device = device;
    return previous;
}

// A copy takes the settings but not the voice, so it starts silent and can't stop the original's
// sound.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour<AudioSource>(other), clip_(other.clip_), loop_(other.loop_), volume_(other.volume_) {}

void AudioSource::SetClip(AudioClipPtr clip) {
    // Setting the same clip again leaves its voice playing.
    if (clip == clip_) return;
    // A new clip stops the old one, as swapping a source's clip does.
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (AudioDevice* device = AudioDevice::Active(); device && voice_) device->SetLoop(voice_, loop);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    if (AudioDevice* device = AudioDevice::Active(); device && voice_) device->SetVolume(voice_, volume_);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Info("Can not play a disabled audio source");
        return;
    }
    AudioDevice* device = AudioDevice::Active();
    if (!device || !clip_) return;
    // The old voice ends before loading, so a clip that fails to load leaves the source silent.
    if (voice_) device->Stop(voice_);
    voice_ = 0;
    paused_ = false;
    if (!clip_->LoadAudioData()) return;
    voice_ = device->Play(*clip_, loop_, volume_);
}

void AudioSource::Pause() {
    AudioDevice* device = AudioDevice::Active();
    if (!device || !voice_) return;
    device->Pause(voice_);
    paused_ = true;
}

void AudioSource::UnPause() {
    AudioDevice* device = AudioDevice::Active();
    if (!device || !voice_ || !paused_) return;
    device->Resume(voice_);
    paused_ = false;
}

void AudioSource::Stop() {
    AudioDevice* device = AudioDevice::Active();
    if (device && voice_) device->Stop(voice_);
    voice_ = 0;
    paused_ = false;
}

bool AudioSource::IsPlaying() const {
    AudioDevice* device = AudioDevice::Active();
    return device && voice_ && !paused_ && !paused_by_disable_ && device->IsPlaying(voice_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volume_scale) {
    if (!IsActiveAndEnabled() || !clip) return;
    AudioDevice* device = AudioDevice::Active();
    if (!device || !clip->LoadAudioData()) return;
    // Volume 0.5 with a scale of 3 gives 1.5, clamped to 1. No voice is kept, so Stop doesn't
    // reach it.
    device->PlayOneShot(*clip, std::clamp(volume_ * volume_scale, 0.f, 1.f));
}

void AudioSource::OnEnable() {
    if (!paused_by_disable_) return;
    paused_by_disable_ = false;
    // A voice already paused by Pause stays paused until UnPause.
    if (AudioDevice* device = AudioDevice::Active(); device && voice_ && !paused_) device->Resume(voice_);
}

void AudioSource::OnDisable() {
    AudioDevice* device = AudioDevice::Active();
    if (!device || !voice_) return;
    device->Pause(voice_);
    paused_by_disable_ = true;
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
