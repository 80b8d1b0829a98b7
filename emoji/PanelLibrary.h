#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "emoji/DataUser.h"
#include "emoji/Recipe.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/textures.h"

namespace engine {
class Button;
class GameObject;
class ScrollRect;
class Text;
}  // namespace engine

namespace services {
struct Image;
}

namespace Emoji {

class ItemElement;
class PopupInfomationElement;
class PopupSetting;
class ThumbnailDecoder;

// The library: every made emoji in the order made, three to a row, with the counter "N/20000".
// A library may hold thousands of emojis, so it keeps one list of them and only as many cells as fit
// in view, handed from row to row as it scrolls; each picture is decoded (into a thumbnail, off the
// frame) when its cell first shows it, and a bounded cache keeps the recent ones. The screenful it
// opens on is decoded ahead, while the player plays, and whatever of it is not back yet when it
// opens is decoded then: it never opens on waiting cards, only cards scrolled to faster than they
// decode wait.
class PanelLibrary final : public engine::Behaviour<PanelLibrary> {
  public:
    PanelLibrary() = default;
    PanelLibrary(const PanelLibrary& other);

    // Scene settings.
    engine::Handle<ItemElement> itemTemplate;
    engine::Handle<engine::GameObject> transformParent;  // the scrolled content
    engine::Handle<engine::ScrollRect> scroll;
    engine::Handle<engine::Text> txtAcountElement;
    engine::Handle<engine::Button> btnBack;
    engine::Handle<engine::Button> btnSetting;
    engine::Handle<PopupInfomationElement> _popupInfomation;
    engine::Handle<PopupSetting> _popupSetting;
    engine::Vec2 cellSize{300, 300};
    engine::Vec2 spacing{42, 42};
    int columns = 3;
    int thumbnailSide = 256;
    std::size_t cacheSize = 60;

    int acountElementInLibarry = 0;
    std::vector<std::string> typeElementsNew;

    void InitAllItemElementInLibrary(const DataUser& allElementMerge);
    void InitElement(const std::string& key, std::shared_ptr<const EmojiMergeData> dataElement);
    void InitEmojiInGamePlay(const std::string& key, std::shared_ptr<const EmojiMergeData> dataElement,
                             const Recipe& recipe, bool isStartGame);
    void ShowTAcountElementInLibary();
    void ShowPopupInfo(const std::string& key);
    void HideBallonRedInElement();
    void SettingOnClick();

    // The made emojis listed, in order, and the cell that shows one now (null when out of view).
    std::size_t ItemCount() const { return entries_.size(); }
    bool Lists(const std::string& key) const { return index_.count(key) > 0; }
    const std::string& KeyAt(std::size_t index) const { return entries_[index].key; }
    bool IsMarkedNew(const std::string& key) const;
    ItemElement* ItemShowing(const std::string& key) const;
    // Thumbnails held, and decodes asked for but not back yet.
    std::size_t CachedPictures() const { return cache_.size(); }
    std::size_t PicturesOnTheWay() const { return requested_.size(); }
    // Scrolls so that the row of `index` is at the top (tests, and a just-made emoji).
    void ScrollToItem(std::size_t index);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    struct Entry {
        std::string key;
        std::shared_ptr<const EmojiMergeData> record;
        bool isNew = false;
    };
    struct Cached {
        engine::Sprite sprite;
        std::list<std::string>::iterator use;
    };

    void AddEntry(const std::string& key, std::shared_ptr<const EmojiMergeData> record, bool isNew);
    // The entries the cells show at the content's scroll position, as [first, end).
    std::pair<std::size_t, std::size_t> OnScreen() const;
    std::size_t CellCount() const;
    // Asks the decoder for the screenful the library opens on, and decodes what is still missing of
    // it at once when it opens.
    void DecodeAhead();
    void DecodeOnScreenNow();
    void EnsureCells();
    void LayOutCells();
    void Bind(ItemElement& cell, std::size_t index);
    const engine::Sprite* Thumbnail(const std::string& key);
    void Request(const Entry& entry);
    void Store(const std::string& key, std::shared_ptr<const services::Image> thumbnail);
    void Evict();
    float RowHeight() const { return cellSize.y + spacing.y; }

    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
    std::vector<engine::Handle<ItemElement>> cells_;
    std::vector<std::size_t> bound_;  // entry index per cell; SIZE_MAX for none
    std::unordered_map<std::string, Cached> cache_;
    std::list<std::string> uses_;  // most recent first
    std::unordered_set<std::string> requested_;

    struct DecoderSlot {
        std::shared_ptr<ThumbnailDecoder> decoder;
        DecoderSlot() = default;
        DecoderSlot(const DecoderSlot&) {}
        DecoderSlot& operator=(const DecoderSlot&) { return *this; }
    };
    DecoderSlot decoder_;
    bool wired_ = false;
};

}  // namespace Emoji
