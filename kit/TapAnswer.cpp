#include "kit/TapAnswer.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/audio.h"
#include "platform/services/device_services.h"
#include "platform/services/haptics.h"
#include "kit/KitLayer.h"
#include "kit/PressFeedback.h"

namespace kit {
namespace {

// Stands in front of the audio device for the watch and counts the effects that start.
class CountingAudio final : public engine::AudioDevice {
  public:
    explicit CountingAudio(engine::AudioDevice& inner) : inner_(inner) {}

    bool Load(engine::AudioClip& clip) override {
        // The clip must remember the real device as the one that decoded it, or it could not
        // free its data once the watch is over.
        engine::AudioDevice::SetActive(&inner_);
        const bool loaded = clip.LoadAudioData();
        engine::AudioDevice::SetActive(this);
        return loaded;
    }
    void Unload(engine::AudioClip& clip) override { inner_.Unload(clip); }
    void PlayOneShot(const engine::AudioClip& clip, float volume) override {
        ++effects_;
        inner_.PlayOneShot(clip, volume);
    }
    Voice Play(const engine::AudioClip& clip, bool loop, float volume) override {
        return inner_.Play(clip, loop, volume);
    }
    void SetVolume(Voice voice, float volume) override { inner_.SetVolume(voice, volume); }
    void SetLoop(Voice voice, bool loop) override { inner_.SetLoop(voice, loop); }
    void Pause(Voice voice) override { inner_.Pause(voice); }
    void Resume(Voice voice) override { inner_.Resume(voice); }
    void Stop(Voice voice) override { inner_.Stop(voice); }
    bool IsPlaying(Voice voice) const override { return inner_.IsPlaying(voice); }

    engine::AudioDevice& Inner() { return inner_; }
    int Effects() const { return effects_; }

  private:
    engine::AudioDevice& inner_;
    int effects_ = 0;
};

// The same for the haptics service. Every request counts, also one the service drops while
// vibration is off: the screen answered the tap all the same.
class CountingHaptics final : public services::Haptics {
  public:
    explicit CountingHaptics(services::Haptics& inner) : inner_(inner) {}

    void Play(services::HapticPreset preset) override {
        ++requests_;
        inner_.Play(preset);
    }
    void SetEnabled(bool enabled) override { inner_.SetEnabled(enabled); }
    bool IsEnabled() const override { return inner_.IsEnabled(); }

    services::Haptics& Inner() { return inner_; }
    int Requests() const { return requests_; }

  private:
    services::Haptics& inner_;
    int requests_ = 0;
};

}  // namespace

struct TapAnswer::Watchers {
    std::unique_ptr<CountingAudio> audio;
    std::unique_ptr<CountingHaptics> haptics;
};

TapAnswer::TapAnswer() = default;
TapAnswer::TapAnswer(const TapAnswer& other) : engine::Behaviour<TapAnswer>(other) {}
TapAnswer::~TapAnswer() {
    Stop();
}

TapAnswer& TapAnswer::Ensure() {
    engine::GameObject* layer = KitLayer();
    if (auto* watch = layer->GetComponent<TapAnswer>()) return *watch;
    return *layer->AddComponent<TapAnswer>();
}

void TapAnswer::Watch() {
    // A second button let go in the same frame shares the watch (one pointer: not in play).
    if (watchers_) return;
    watchers_ = std::make_unique<Watchers>();
    if (engine::AudioDevice* device = engine::AudioDevice::Active()) {
        watchers_->audio = std::make_unique<CountingAudio>(*device);
        engine::AudioDevice::SetActive(watchers_->audio.get());
    }
    services::DeviceServices& devices = services::Devices();
    if (devices.haptics) {
        watchers_->haptics = std::make_unique<CountingHaptics>(*devices.haptics);
        devices.haptics = watchers_->haptics.get();
    }
}

void TapAnswer::LateUpdate() {
    if (!watchers_) return;
    const bool answered = (watchers_->audio && watchers_->audio->Effects() > 0) ||
                          (watchers_->haptics && watchers_->haptics->Requests() > 0);
    Stop();
    if (!answered) PressFeedback::RunPressHook();
}

void TapAnswer::OnDisable() {
    Stop();
}

void TapAnswer::Stop() {
    if (!watchers_) return;
    // Each watcher steps aside only if it is still the one installed (a test may have put in
    // another device meanwhile).
    if (watchers_->audio && engine::AudioDevice::Active() == watchers_->audio.get())
        engine::AudioDevice::SetActive(&watchers_->audio->Inner());
    services::DeviceServices& devices = services::Devices();
    if (watchers_->haptics && devices.haptics == watchers_->haptics.get()) devices.haptics = &watchers_->haptics->Inner();
    watchers_.reset();
}

}  // namespace kit
