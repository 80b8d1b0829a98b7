#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "emoji/DataUser.h"
#include "emoji/ElementDataMergeSuccessfully.h"
#include "emoji/EmojiCatalogues.h"
#include "emoji/TypeEmoji.h"
#include "platform/engine/object.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/ui/textures.h"
#include "shell/Singleton.h"

namespace engine {
class GameObject;
}

namespace Emoji {

class ProgressWriter;

// The Emoji player's progress for the scene: the eight catalogues, every made emoji, the level
// record and the unlocked category pages. It loads them when it is enabled (before anything of the
// play screen starts) and saves them when the scene is left, focus is lost, the app is paused or a
// level is completed, and shortly after each made emoji; all only once a tutorial was completed.
class PrefabDatas final : public Singleton<PrefabDatas> {
  public:
    PrefabDatas() = default;
    PrefabDatas(const PrefabDatas& other);

    // Scene settings.
    EmojiCatalogues Catalogues;
    engine::Handle<engine::GameObject> gameplayRoot;

    DataUser dataUser;
    ElementDataMergeSuccessfully dataMergeSuccessfully;
    std::vector<std::int32_t> dataUnLock;

    const EmojiDataContainer& DataEmoji() const { return Catalogues.DataEmoji; }

    void SetUpDataUser();
    // Hands the three records to the writer (only once a tutorial was completed).
    void SaveData();
    // The unlocked pages reach the store now, whatever the tutorial state.
    void SaveDataUnlock();
    void AddDataUnlock(std::int32_t index);
    void SetUpDataMergeSuccessfully(std::int32_t level);
    // A made emoji changed the records: they reach the store within a second (once a tutorial was
    // completed), coalesced with any other change in that time.
    void NoteMadeEmoji();
    // Waits until every save asked for is in the store.
    void FlushSaves();

    bool CheckEmojisAlreadyExist(TypeEmoji typeEmoji1, TypeEmoji typeEmoji2) const;
    // Decoded anew on each call; the caller releases the texture (engine::Textures::Release).
    engine::Sprite GetSpriteMerge(TypeEmoji typeEmoji1, TypeEmoji typeEmoji2) const;
    static engine::Sprite GetSprite(const std::vector<std::uint8_t>& byteIconEmoji);
    static engine::Sprite GetSprite(const services::StoredBinary& byteIconEmoji);
    void AddDataUser(const std::string& idElementMerge, std::shared_ptr<EmojiMergeData> data);
    void AddDataMergeSuccessfully(std::shared_ptr<EmojiMergeData> data);

    // How many saves reached the store (tests and benchmarks).
    std::uint64_t WrittenSaves() const;

    // How long after a made emoji its save starts, in real seconds: well inside the promised second,
    // leaving the writer the rest of it.
    static constexpr double kMadeEmojiSaveDelay = 0.5;

  protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnDestroyInstance() override;

  private:
    ProgressWriter* Writer();

    // Each copy of the holder gets its own writer.
    struct WriterSlot {
        std::shared_ptr<ProgressWriter> writer;
        WriterSlot() = default;
        WriterSlot(const WriterSlot&) {}
        WriterSlot& operator=(const WriterSlot&) { return *this; }
    };
    WriterSlot writer_;
    engine::JobHandle pendingSave_;
};

}  // namespace Emoji
