/*
 * Keeps the three player switches in step between memory, the save store and whatever obeys them,
 * and plays effects and music through two audio sources. The Set functions take the full path of
 * remembering, saving and applying, while the Is overloads with a value stop after saving. Music
 * runs on sequences: PlayMusic starts a watch on its track, and a watch without an action hands
 * over to ChangeBackgroundMusic, which parks a clip under a ticket for CrossFade to collect. Awake
 * loads the saved switches through Init.
 */
#include "shell/SoundController.h"

#include "platform/engine/scheduler.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/widget_tweens.h"
#include "platform/services/device_services.h"
#include "platform/services/save_store.h"
#include "shell/PlayerPrefParameter.h"

namespace {

// The fallback is on in both cases, with no store at all and with a store that is given true as
// its default.
bool LoadSwitch(std::string_view key) {
    services::SaveStore* store = services::Devices().save_store;
    return store ? store->LoadBool(key, true) : true;
}

void SaveSwitch(std::string_view key, bool value) {
    if (services::SaveStore* store = services::Devices().save_store) store->SaveBool(key, value);
}

}  // namespace

void SoundController::Awake() {
    Init();
    Singleton<SoundController>::Awake();
}

void SoundController::IsSoundOn(bool value) {
    isSoundOn = value;
    SaveSwitch(PlayerPrefParameter::SOUND, value);
}

void SoundController::IsMusicOn(bool value) {
    isMusicOn = value;
    SaveSwitch(PlayerPrefParameter::MUSIC, value);
}

void SoundController::IsVibrationOn(bool value) {
    isVibrationOn = value;
    SaveSwitch(PlayerPrefParameter::VIBRATION, value);
}

void SoundController::Init() {
    isSoundOn = LoadSwitch(PlayerPrefParameter::SOUND);
    isMusicOn = LoadSwitch(PlayerPrefParameter::MUSIC);
    isVibrationOn = LoadSwitch(PlayerPrefParameter::VIBRATION);
    // The Set functions also save, so the loaded values must already be in the fields here;
    // applying first would write the defaults over the player's choices.
    SetSoundOn(isSoundOn);
    SetMusicOn(isMusicOn);
    SetVibrationOn(isVibrationOn);
}

void SoundController::SetSoundOn(bool isOn) {
    IsSoundOn(isOn);
    if (engine::AudioSource* source = soundSource.Get()) source->SetEnabled(isOn);
}

void SoundController::SetMusicOn(bool isOn) {
    IsMusicOn(isOn);
    engine::AudioSource* source = musicSource.Get();
    if (!source) return;
    // Enabling comes before Play, so the track starts on a source that is already enabled. A
    // source without a clip is enabled but not started.
    source->SetEnabled(isOn);
    if (isOn) {
        if (source->Clip()) source->Play();
    } else {
        source->Pause();
    }
}

void SoundController::SetVibrationOn(bool isOn) {
    IsVibrationOn(isOn);
    if (services::Haptics* haptics = services::Devices().haptics) haptics->SetEnabled(isOn);
}

engine::AudioClipPtr SoundController::GetSound(const SoundData& table, SoundType soundType) {
    const std::string path = table.GetSound(soundType);
    if (path.empty()) return nullptr;
    // The lookup creates an empty slot for a new path and the reference fills it in place. Two
    // sound types with the same file share one clip, named after whichever was asked for first.
    engine::AudioClipPtr& clip = clips_[path];
    if (!clip) clip = std::make_shared<engine::AudioClip>(std::string(SoundTypeName(soundType)), path);
    return clip;
}

void SoundController::PlayOneShot(SoundType soundType, float volumeScale) {
    engine::AudioSource* source = soundSource.Get();
    if (!source || !source->Enabled() || !isSoundOn) return;
    engine::AudioClipPtr clip = GetSound(effectSoundData, soundType);
    if (!clip) return;
    source->SetVolume(volumeScale);
    source->PlayOneShot(clip, volumeScale);
}

void SoundController::PlaySoundBallImpactDrop(int value) {
    switch (value) {
        case 1:
            PlayOneShot(SoundType::BallImpact1, 1);
            break;
        case 2:
            PlayOneShot(SoundType::BallImpact2, 1);
            break;
        case 3:
            PlayOneShot(SoundType::BallImpact3, 1);
            break;
        default:
            break;
    }
}

void SoundController::PlayMusic(SoundType soundType, Action finishedAction) {
    engine::AudioSource* source = musicSource.Get();
    if (!source) return;
    engine::AudioClipPtr clip = GetSound(musicData, soundType);
    source->SetClip(clip);
    if (!clip) return;
    if (!isMusicOn) {
        // Nothing plays now; switching music on later starts this track, looping. (The source is
        // disabled while music is off, so this comes before the disabled check.)
        currentBackgroundTrack_ = clip;
        source->SetLoop(true);
        return;
    }
    if (!source->Enabled()) return;
    currentBackgroundTrack_ = clip;
    source->Play();
    // Each track has its own watch; a looping track never ends, so its watch never fires.
    engine::StartSequence(this, WatchMusicEnd(std::move(finishedAction)), engine::SequenceLife::UntilDestroyed);
}

// The background track is read when the wait ends, not when the track began, so a later PlayMusic
// decides what fades in.
engine::Sequence SoundController::WatchMusicEnd(Action finishedAction) {
    co_await engine::WaitUntil([this] {
        const engine::AudioSource* source = musicSource.Get();
        return !source || !source->IsPlaying();
    });
    if (finishedAction) {
        finishedAction();
    } else {
        ChangeBackgroundMusic(currentBackgroundTrack_, 0.3f);
    }
}

void SoundController::StopMusic() {
    if (engine::AudioSource* source = musicSource.Get()) source->Stop();
}

void SoundController::ChangeBackgroundMusic(engine::AudioClipPtr audio, float volume) {
    engine::AudioSource* source = musicSource.Get();
    if (!source || !source->Enabled() || !audio) return;
    const engine::AudioDataLoadState state = audio->LoadState();
    if (state == engine::AudioDataLoadState::Unloaded || state == engine::AudioDataLoadState::Failed)
        audio->LoadAudioData();
    // The clip waits here rather than in the sequence's frame: sequences take plain values.
    const int ticket = nextFade_++;
    fading_[ticket] = std::move(audio);
    engine::StartSequence(this, CrossFade(ticket, volume), engine::SequenceLife::UntilDestroyed);
}

engine::Sequence SoundController::CrossFade(int ticket, float volume) {
    co_await engine::WaitUntil([this, ticket] {
        auto found = fading_.find(ticket);
        return found == fading_.end() || found->second->LoadState() == engine::AudioDataLoadState::Loaded;
    });
    auto found = fading_.find(ticket);
    engine::AudioSource* source = musicSource.Get();
    if (found == fading_.end() || !source) co_return;
    source->SetLoop(true);
    co_await engine::WaitForTween(engine::TweenVolume(*source, 0.1f, 1.0));
    // Both lookups are repeated because the source may have been destroyed during the fade.
    found = fading_.find(ticket);
    source = musicSource.Get();
    if (found == fading_.end() || !source) co_return;
    source->SetClip(found->second);
    // The entry goes only after the source has taken the clip from it.
    fading_.erase(found);
    source->Play();
    // This fade is not awaited, so the sequence ends while the volume still moves. After a plain
    // PlayMusic it dips to 0.1 and then rises to 0.3.
    engine::TweenVolume(*source, volume, 1.0);
}

void SoundController::PlayHaptic(services::HapticPreset preset) {
    if (services::Haptics* haptics = services::Devices().haptics) haptics->Play(preset);
}

void SoundController::PlayTapFeedback() {
    PlayOneShot(SoundType::Button_normal, 1);
    // The sound switch is tested inside PlayOneShot, but PlayHaptic does not look at the vibration
    // switch, so it is asked here.
    if (isVibrationOn) PlayHaptic(services::HapticPreset::LightImpact);
}
