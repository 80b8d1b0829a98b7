#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "emoji/MixIndex.h"
#include "emoji/TypeEmoji.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/textures.h"

namespace engine {
class Button;
class GameObject;
class Image;
class ScrollRect;
class Text;
}  // namespace engine

namespace services {
struct Image;
}

namespace Emoji {

class ThumbnailDecoder;

// One card of the explore page: a made mix's picture, an unmade one's silhouette with "?" (or a
// padlock while a piece sits on a locked page), the partner's emoji as a badge; on the page of
// emojis, an emoji with its count of made mixes.
class ExploreCell final : public engine::Behaviour<ExploreCell> {
  public:
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Image> picture;
    engine::Handle<engine::GameObject> waiting;  // a made mix whose picture is being decoded
    engine::Handle<engine::Text> silhouette;
    engine::Handle<engine::GameObject> ask;
    engine::Handle<engine::GameObject> padlock;
    engine::Handle<engine::Text> badge;
    engine::Handle<engine::Text> glyph;    // the emoji, on the page of emojis
    engine::Handle<engine::Text> caption;  // "3/57", on the page of emojis

    TypeEmoji emoji = TypeEmoji::none;  // the partner (mixes) or the emoji (page of emojis)
};

// The explore page: every listed mix of one base emoji, made ones as their pictures and unmade ones
// as silhouettes, with the count "3 of 57 made". It opens on an emoji from a long press in the menu,
// or on the page of every emoji from the library (a tap there opens that emoji's mixes). A tap on an
// unmade mix closes the page (and the library) and lays both pieces on the workspace.
class PanelExplore final : public engine::Behaviour<PanelExplore> {
  public:
    PanelExplore() = default;
    PanelExplore(const PanelExplore& other);

    // Scene settings.
    engine::Handle<engine::Button> btnBack;
    engine::Handle<engine::Text> txtTitle;
    engine::Handle<engine::Text> iconBase;
    engine::Handle<engine::Text> txtCount;
    engine::Handle<engine::ScrollRect> scroll;
    engine::Handle<engine::GameObject> content;
    engine::Handle<ExploreCell> cellTemplate;
    engine::Handle<engine::GameObject> library;  // closed with the page when a mix is taken
    engine::Vec2 cellSize{225, 225};
    engine::Vec2 spacing{27, 27};
    int columns = 4;
    int thumbnailSide = 192;

    // Opens on the mixes of `base`.
    void Open(TypeEmoji base);
    // Opens on the page of every emoji of the open pages.
    void OpenPicker();
    void Close();
    // Back: from an emoji's mixes to the page of emojis it was picked on, else closed.
    void Back();
    void OnCellTap(TypeEmoji emoji);

    bool ShowingPicker() const { return picker_; }
    TypeEmoji Base() const { return base_; }
    const std::vector<Mix>& Mixes() const { return mixes_; }
    std::size_t MadeCount() const;
    // The card of a partner (mixes) or of an emoji (the page of emojis); null when none.
    ExploreCell* CellOf(TypeEmoji emoji) const;
    // Made mixes whose pictures are shown.
    std::size_t PicturesShown() const;

  protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Show();
    void ClearCells();
    ExploreCell* AddCell(std::size_t index, TypeEmoji emoji);
    void RequestPicture(ExploreCell& cell, TypeEmoji partner);
    void ShowPicture(TypeEmoji partner, std::shared_ptr<const services::Image> thumbnail);
    void ReleasePictures();
    std::optional<MixWorld> World() const;

    TypeEmoji base_ = TypeEmoji::none;
    bool picker_ = false;
    bool pickedFromPicker_ = false;
    std::vector<Mix> mixes_;
    std::vector<engine::Handle<ExploreCell>> cells_;
    std::vector<engine::Sprite> sprites_;
    // Pictures decoded for an earlier opening are dropped.
    unsigned generation_ = 0;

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
