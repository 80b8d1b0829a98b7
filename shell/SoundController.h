#pragma once

#include <functional>
#include <map>
#include <string>

#include "content/SoundData.h"
#include "content/SoundType.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"
#include "platform/engine/ui/audio.h"
#include "platform/services/haptics.h"
#include "shell/Singleton.h"

// Sound effects, background music and the three player switches (sound, music, vibration), kept
// in the save store the moment they change. Reached from every scene as SoundController::I().
// The vibration switch also drives the haptics service's global enable, so touch feedback that
// does not ask the switch itself still falls silent with it.
class SoundController : public Singleton<SoundController> {
  public:
    using Action = std::function<void()>;

    // Scene settings: the effect and music sources (on children of this object) and the tables.
    engine::Handle<engine::AudioSource> soundSource;
    engine::Handle<engine::AudioSource> musicSource;
    SoundData musicData;
    SoundData effectSoundData;

    bool isSoundOn = true;
    bool isMusicOn = true;
    bool isVibrationOn = true;

    bool IsSoundOn() const { return isSoundOn; }
    void IsSoundOn(bool value);
    bool IsMusicOn() const { return isMusicOn; }
    void IsMusicOn(bool value);
    bool IsVibrationOn() const { return isVibrationOn; }
    void IsVibrationOn(bool value);

    // Loads the switches and applies them.
    void Init();
    void SetSoundOn(bool isOn);
    void SetMusicOn(bool isOn);
    void SetVibrationOn(bool isOn);

    // One effect; effects overlap and never cut each other off.
    void PlayOneShot(SoundType soundType, float volumeScale);
    // BallImpact1 to BallImpact3 for 1 to 3; anything else plays nothing.
    void PlaySoundBallImpactDrop(int value);
    // Starts a music track. When it ends, `finishedAction` runs, or with none the track fades back
    // in as the looping background at volume 0.3.
    void PlayMusic(SoundType soundType, Action finishedAction = {});
    void StopMusic();
    // Fades the music out, swaps in `audio` looping, and fades it in to `volume`.
    void ChangeBackgroundMusic(engine::AudioClipPtr audio, float volume);

    // A haptic preset through the haptics service (which is off while vibration is off).
    static void PlayHaptic(services::HapticPreset preset);
    // The feedback of an ordinary button: Button_normal, and the light impact when vibration is on.
    void PlayTapFeedback();

    // The clip a table holds for `soundType`; null (with an error line) when it has none.
    engine::AudioClipPtr GetSound(const SoundData& table, SoundType soundType);
    const engine::AudioClipPtr& CurrentBackgroundTrack() const { return currentBackgroundTrack_; }

  protected:
    void Awake() override;

  private:
    engine::Sequence WatchMusicEnd(Action finishedAction);
    engine::Sequence CrossFade(int ticket, float volume);

    engine::AudioClipPtr currentBackgroundTrack_;
    // Clips by file, made once: a clip keeps its decoded data for the whole run.
    std::map<std::string, engine::AudioClipPtr> clips_;
    // Clips of the cross-fades under way, by ticket.
    std::map<int, engine::AudioClipPtr> fading_;
    int nextFade_ = 1;
};
