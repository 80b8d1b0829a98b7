/*
 * Holds the player's records in memory and moves them between the save store and the scene.
 * Enabling loads them; later changes touch memory until a save copies them into a snapshot and
 * hands it to the ProgressWriter. Handing over and being stored are separate steps: FlushSaves
 * waits for the second, and is used where the app or scene may end. The writer is made at first
 * need, and without a save store the records simply live in memory.
 */
#include "emoji/PrefabDatas.h"

#include "emoji/MadeEmojiPictures.h"
#include "emoji/MadeEmojiRecords.h"
#include "emoji/ModeCalls.h"
#include "emoji/ProgressWriter.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/services/device_services.h"
#include "platform/services/save_store.h"
#include "platform/services/save_store_records.h"
#include "shell/KeyES3Manager.h"

namespace Emoji {

// The copy takes the records and scene settings but leaves writer_ and pendingSave_ at their
// defaults, so a delayed save stays with the object that asked for it.
PrefabDatas::PrefabDatas(const PrefabDatas& other)
    : Singleton<PrefabDatas>(other),
      Catalogues(other.Catalogues),
      gameplayRoot(other.gameplayRoot),
      dataUser(other.dataUser),
      dataMergeSuccessfully(other.dataMergeSuccessfully),
      dataUnLock(other.dataUnLock) {}

void PrefabDatas::OnEnable() {
    SetUpDataUser();
}

void PrefabDatas::Start() {
    ModeCalls::PlayMusic(SoundType::BGInGame);
    // The play screen is switched on in Start, after OnEnable has loaded the records that it
    // reads.
    if (engine::GameObject* root = gameplayRoot.Get()) root->SetActive(true);
}

void PrefabDatas::OnDisable() {
    SaveData();
    FlushSaves();
}

void PrefabDatas::OnApplicationFocus(bool focused) {
    // Losing focus hands the save over without waiting for it, unlike a pause.
    if (!focused) SaveData();
}

void PrefabDatas::OnApplicationPause(bool paused) {
    if (!paused) return;
    // A paused app may be killed without another word: wait until the store has it.
    SaveData();
    FlushSaves();
}

void PrefabDatas::OnDestroyInstance() {
    // The flush comes before the writer is dropped, so saves already handed over are written
    // first.
    FlushSaves();
    writer_.writer.reset();
}

void PrefabDatas::SetUpDataUser() {
    services::SaveStore* store = services::Devices().save_store;
    if (!store) {
        engine::Log::Error("Emoji progress: no save store; starting fresh");
        // The records are emptied, not left alone, so nothing from an earlier load or a copied
        // holder stays behind.
        dataMergeSuccessfully = {};
        dataUser = {};
        dataUnLock.clear();
        return;
    }
    dataMergeSuccessfully =
        services::LoadRecord(*store, KeyES3Manager::Emoiji_KeyDataMergeSuccessfully, ElementDataMergeSuccessfully{});
    // The pictures stay in the store: each is read when a screen shows it.
    std::optional<DataUser> stored =
        store->KeyExists(KeyES3Manager::Emoiji_KeyDataUser)
            ? services::LoadRecordByReference<DataUser>(*store, KeyES3Manager::Emoiji_KeyDataUser)
            : std::nullopt;
    // A missing key and an unreadable record both end as an empty DataUser; the test below tells
    // them apart from one that was really read.
    dataUser = stored ? std::move(*stored) : DataUser{};
    // What was read is what the store holds: saves add the emojis made from here on beside it. A
    // record that could not be read is written whole by the first save instead.
    if (stored) {
        if (ProgressWriter* writer = Writer()) writer->StoredAlready(dataUser);
    }
    dataUnLock = store->KeyExists(KeyES3Manager::KeyDataUnLock)
                     ? store->LoadIntList(KeyES3Manager::KeyDataUnLock, {})
                     : std::vector<std::int32_t>{};
}

ProgressWriter* PrefabDatas::Writer() {
    // Made once and then kept, because it remembers which emojis are already stored. Null means
    // there is no save store, and callers then skip the save.
    if (!writer_.writer) {
        services::SaveStore* store = services::Devices().save_store;
        if (!store) return nullptr;
        writer_.writer = std::make_shared<ProgressWriter>(*store);
    }
    return writer_.writer.get();
}

void PrefabDatas::SaveData() {
    if (!ModeCalls::IsDoneTut()) return;
    // This save covers whatever the delayed one was waiting to write, so the delayed one is
    // cancelled.
    pendingSave_.Stop();
    ProgressWriter* writer = Writer();
    if (!writer) return;
    ProgressSnapshot snapshot;
    // The emojis made since the last save, not a copy of them all.
    writer->PutMade(dataUser, snapshot);
    snapshot.dataMergeSuccessfully = dataMergeSuccessfully;
    snapshot.dataUnLock = dataUnLock;
    writer->Save(std::move(snapshot));
}

void PrefabDatas::SaveDataUnlock() {
    ProgressWriter* writer = Writer();
    if (!writer) return;
    ProgressSnapshot snapshot;
    // Just the unlocked pages go into this snapshot, so an unfinished tutorial's other progress is
    // not handed over with them.
    snapshot.dataUnLock = dataUnLock;
    writer->Save(std::move(snapshot));
    // Waits for the store, so a page just earned is kept even if the app ends right after.
    writer->Flush();
}

void PrefabDatas::NoteMadeEmoji() {
    // While a save is waiting, further emojis join it. Made at 0 s and 0.3 s, both go out with the
    // save at 0.5 s, since SaveData reads the records when it runs. The delay is not restarted, so
    // a quick run of merges cannot keep pushing the save back.
    if (!ModeCalls::IsDoneTut() || pendingSave_.IsRunning()) return;
    pendingSave_ = engine::Scheduler::Of(GetWorld())
                       .Invoke(this, kMadeEmojiSaveDelay, [this] { SaveData(); }, engine::TimeMode::Unscaled);
}

void PrefabDatas::FlushSaves() {
    // No writer means no save was handed over, so there is nothing to wait for and none is made.
    if (writer_.writer) writer_.writer->Flush();
}

std::uint64_t PrefabDatas::WrittenSaves() const {
    return writer_.writer ? writer_.writer->WrittenCount() : 0;
}

void PrefabDatas::AddDataUnlock(std::int32_t index) {
    // Changes memory alone; SaveDataUnlock or the next SaveData has to follow for the page to be
    // stored.
    dataUnLock.push_back(index);
}

void PrefabDatas::SetUpDataMergeSuccessfully(std::int32_t level) {
    // Starts the record of a new level: the emojis counted for the last one go, and the level
    // number is replaced.
    dataMergeSuccessfully.Datas.clear();
    dataMergeSuccessfully.Level = level;
}

bool PrefabDatas::CheckEmojisAlreadyExist(TypeEmoji typeEmoji1, TypeEmoji typeEmoji2) const {
    // The Emoji:: prefix is needed here and in the calls below: inside the class the bare name
    // would find the member itself, not the free function that does the work.
    return Emoji::CheckEmojisAlreadyExist(dataUser, typeEmoji1, typeEmoji2);
}

engine::Sprite PrefabDatas::GetSpriteMerge(TypeEmoji typeEmoji1, TypeEmoji typeEmoji2) const {
    return Emoji::GetSpriteMerge(dataUser, typeEmoji1, typeEmoji2);
}

engine::Sprite PrefabDatas::GetSprite(const std::vector<std::uint8_t>& byteIconEmoji) {
    return Emoji::GetSprite(byteIconEmoji);
}

engine::Sprite PrefabDatas::GetSprite(const services::StoredBinary& byteIconEmoji) {
    return Emoji::GetSprite(byteIconEmoji);
}

void PrefabDatas::AddDataUser(const std::string& idElementMerge, std::shared_ptr<EmojiMergeData> data) {
    // The record changes in memory; NoteMadeEmoji is what schedules its save.
    Emoji::AddDataUser(dataUser, idElementMerge, std::move(data));
}

void PrefabDatas::AddDataMergeSuccessfully(std::shared_ptr<EmojiMergeData> data) {
    Emoji::AddDataMergeSuccessfully(dataMergeSuccessfully, std::move(data));
}

}  // namespace Emoji
