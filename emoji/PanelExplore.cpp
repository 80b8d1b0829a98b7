/*
 * Builds a scrolling grid of cards at run time, either a picker of emojis or the mixes of one base
 * emoji. Open and OpenPicker set the mode, then Show clears the old grid, reads the MixWorld and
 * adds the cards. Pictures of made mixes arrive later from a ThumbnailDecoder, and a generation
 * number decides whether they still belong to the grid on display. A tap goes to OnCellTap, which
 * moves from picker to mixes or closes the page and lays out a pair. The panel owns the sprites it
 * makes and releases them with the cards.
 */
#include "emoji/PanelExplore.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "emoji/GameController.h"
#include "emoji/MadeEmojiRecords.h"
#include "emoji/ModeCalls.h"
#include "emoji/PictureFetch.h"
#include "emoji/PrefabDatas.h"
#include "emoji/ThumbnailDecoder.h"
#include "emoji/WorkspacePieces.h"
#include "kit/LookKit.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/text.h"
#include "platform/services/device_services.h"

namespace Emoji {

namespace {

constexpr float kTopPadding = 24;

// Falls back to the emoji's own UTF-8 text when there is no PrefabDatas or its catalogues hold no
// picture for the emoji.
std::string GlyphOf(TypeEmoji emoji) {
    const PrefabDatas* datas = PrefabDatas::I();
    const std::string* picture = datas ? datas->Catalogues.FindPicture(emoji) : nullptr;
    return picture ? *picture : ToUtf8(emoji);
}

// Accepts null, so optional parts of a card can be passed straight from their handles, and skips
// the call when the state already matches.
void SetActive(engine::GameObject* object, bool active) {
    if (object && object->ActiveSelf() != active) object->SetActive(active);
}

}  // namespace

// Copies the scene settings only. Cards, sprites, the decoder and wired_ start fresh, so a copy
// wires its own listener and two panels never release the same sprites.
PanelExplore::PanelExplore(const PanelExplore& other)
    : engine::Behaviour<PanelExplore>(other),
      btnBack(other.btnBack),
      txtTitle(other.txtTitle),
      iconBase(other.iconBase),
      txtCount(other.txtCount),
      scroll(other.scroll),
      content(other.content),
      cellTemplate(other.cellTemplate),
      library(other.library),
      cellSize(other.cellSize),
      spacing(other.spacing),
      columns(other.columns),
      thumbnailSide(other.thumbnailSide) {}

void PanelExplore::Awake() {
    if (wired_) return;
    wired_ = true;
    // The listener holds a handle instead of a raw pointer, so a click after the panel is gone
    // finds null and does nothing.
    engine::Handle<PanelExplore> self(this);
    if (engine::Button* back = btnBack.Get()) {
        back->OnClick().AddListener([self] {
            if (PanelExplore* panel = self.Get()) {
                ModeCalls::TapFeedback();
                panel->Back();
            }
        });
    }
}

void PanelExplore::OnDisable() {
    ClearCells();
}

// Sprites need an explicit release. If OnDisable has already run, sprites_ is empty and the second
// release does nothing.
void PanelExplore::OnDestroy() {
    decoder_.decoder.reset();
    ReleasePictures();
}

void PanelExplore::Open(TypeEmoji base) {
    base_ = base;
    picker_ = false;
    pickedFromPicker_ = false;
    Show();
}

void PanelExplore::OpenPicker() {
    base_ = TypeEmoji::none;
    picker_ = true;
    pickedFromPicker_ = false;
    Show();
}

void PanelExplore::Close() {
    Owner().SetActive(false);
}

// Returns to the picker only when the mixes were reached by a tap there. Mixes opened directly,
// and the picker itself, close the page.
void PanelExplore::Back() {
    if (!picker_ && pickedFromPicker_) {
        OpenPicker();
        return;
    }
    Close();
}

std::optional<MixWorld> PanelExplore::World() const {
    const GameController* game = GameController::Instance;
    return game ? GameMixWorld(*game) : std::nullopt;
}

std::size_t PanelExplore::MadeCount() const {
    return static_cast<std::size_t>(std::count_if(mixes_.begin(), mixes_.end(), [](const Mix& mix) { return mix.made; }));
}

// Rebuilds the whole grid for the current base_ and picker_. The page may already be active, as
// when a picker tap leads here, so OnDisable can't be relied on to have removed the old cards.
// Without a world the grid stays empty.
void PanelExplore::Show() {
    if (!Owner().ActiveSelf()) Owner().SetActive(true);
    ClearCells();
    ++generation_;
    const std::optional<MixWorld> world = World();
    if (!world) return;
    if (engine::Text* title = txtTitle.Get()) SetActive(&title->Owner(), picker_);
    if (engine::Text* icon = iconBase.Get()) {
        SetActive(&icon->Owner(), !picker_);
        icon->SetText(picker_ ? "" : GlyphOf(base_));
    }
    if (picker_) {
        mixes_.clear();
        std::size_t made = 0;
        std::size_t listed = 0;
        std::size_t index = 0;
        // Each pair counts once in the page's total, under the first of its emojis in menu order.
        std::unordered_set<TypeEmoji> counted;
        for (TypeEmoji emoji : MenuOrder(world->pages)) {
            const int page = PageOfEmoji(world->pages, emoji);
            // An empty pageOpen lets all pages through. Skipped emojis don't advance index, so the
            // grid has no gaps.
            if (world->pageOpen && !world->pageOpen(page)) continue;
            counted.insert(emoji);
            const std::vector<Mix> mixes = MixesOf(*world, emoji);
            std::size_t madeHere = 0;
            for (const Mix& mix : mixes) {
                madeHere += mix.made ? 1 : 0;
                // The emoji is already in counted, so a mix with itself needs its own test. For an
                // open mix of A and B with A first in the menu, A's turn counts it because B isn't
                // in the set yet, and B's turn skips it because A is.
                if (mix.open && (mix.partner == emoji || !counted.count(mix.partner))) {
                    ++listed;
                    made += mix.made ? 1 : 0;
                }
            }
            ExploreCell* cell = AddCell(index++, emoji);
            if (!cell) continue;
            if (engine::Text* glyph = cell->glyph.Get()) {
                glyph->SetText(GlyphOf(emoji));
                SetActive(&glyph->Owner(), true);
            }
            if (engine::Text* caption = cell->caption.Get()) {
                // The caption covers all of this emoji's mixes, locked ones included, and a pair
                // appears in the captions of both its emojis. The captions therefore don't add up
                // to the page total.
                caption->SetText(std::to_string(madeHere) + "/" + std::to_string(mixes.size()));
                SetActive(&caption->Owner(), true);
            }
        }
        if (engine::Text* count = txtCount.Get()) {
            count->SetText("Pick an emoji: " + std::to_string(made) + " of " + std::to_string(listed) + " mixes made");
        }
    } else {
        mixes_ = MixesOf(*world, base_);
        for (std::size_t i = 0; i < mixes_.size(); ++i) {
            const Mix& mix = mixes_[i];
            ExploreCell* cell = AddCell(i, mix.partner);
            if (!cell) continue;
            if (engine::Text* badge = cell->badge.Get()) {
                badge->SetText(GlyphOf(mix.partner));
                SetActive(&badge->Owner(), true);
            }
            if (mix.made) {
                // The picture comes later through ShowPicture. Until then the card shows its
                // waiting mark and badge, and the silhouette branch is skipped.
                RequestPicture(*cell, mix.partner);
                continue;
            }
            if (engine::Text* silhouette = cell->silhouette.Get()) {
                silhouette->SetText(GlyphOf(mix.partner));
                SetActive(&silhouette->Owner(), true);
            }
            SetActive(cell->ask.Get(), mix.open);
            SetActive(cell->padlock.Get(), !mix.open);
        }
        if (engine::Text* count = txtCount.Get()) {
            count->SetText(std::to_string(MadeCount()) + " of " + std::to_string(mixes_.size()) + " made");
        }
    }
    if (engine::GameObject* grid = content.Get()) {
        const std::size_t perRow = static_cast<std::size_t>(std::max(columns, 1));
        // Rounds up to whole rows. With the default layout, 57 cards in 4 columns give (57 + 3) /
        // 4 = 15 rows, and a height of 48 + 15 * 252 = 3828.
        const std::size_t rows = (cells_.size() + perRow - 1) / perRow;
        engine::RectTransform& rect = grid->Transform();
        rect.SetSizeDelta({rect.SizeDelta().x, kTopPadding * 2 + static_cast<float>(rows) * (cellSize.y + spacing.y)});
        rect.SetAnchoredPosition({rect.AnchoredPosition().x, 0});
    }
    if (engine::ScrollRect* view = scroll.Get()) view->StopMovement();
}

// Clones the template into the grid and places it by index. Returns null when the template, the
// grid or its ExploreCell component is absent, or columns isn't positive, so callers must check.
ExploreCell* PanelExplore::AddCell(std::size_t index, TypeEmoji emoji) {
    const ExploreCell* cellTemplateComponent = cellTemplate.Get();
    engine::GameObject* grid = content.Get();
    if (!cellTemplateComponent || !grid || columns <= 0) return nullptr;
    engine::GameObject* object = engine::Instantiate(cellTemplateComponent->Owner(), grid);
    object->SetActive(true);
    object->SetName(std::string(GetName(emoji)));
    ExploreCell* cell = object->GetComponent<ExploreCell>();
    if (!cell) return nullptr;
    cell->emoji = emoji;
    const std::size_t perRow = static_cast<std::size_t>(columns);
    const float width = grid->Transform().Size().x;
    const float rowWidth = static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x;
    const float left = std::max(0.0f, (width - rowWidth) / 2);
    engine::RectTransform& rect = object->Transform();
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0, 1});
    rect.SetSizeDelta(cellSize);
    // Anchor and pivot sit at the top left, so y runs negative going down. With the defaults and a
    // grid 1080 wide, a row takes 4 * 225 + 3 * 27 = 981 and left is 49.5; index 5 is column 1 of
    // row 1, at x 301.5 and y -276.
    rect.SetAnchoredPosition({left + static_cast<float>(index % perRow) * (cellSize.x + spacing.x),
                              -(kTopPadding + static_cast<float>(index / perRow) * (cellSize.y + spacing.y))});
    engine::Handle<PanelExplore> self(this);
    if (engine::Button* button = cell->button.Get()) {
        button->OnClick().AddListener([self, emoji] {
            if (PanelExplore* panel = self.Get()) panel->OnCellTap(emoji);
        });
    }
    cells_.emplace_back(cell);
    return cell;
}

void PanelExplore::OnCellTap(TypeEmoji emoji) {
    ModeCalls::TapFeedback();
    if (picker_) {
        Open(emoji);
        // Must follow Open, which resets this flag. Back reads it to return to the picker.
        pickedFromPicker_ = true;
        return;
    }
    const auto found = std::find_if(mixes_.begin(), mixes_.end(), [emoji](const Mix& mix) { return mix.partner == emoji; });
    if (found == mixes_.end() || found->made) return;
    if (!found->open) {
        kit::ShowToast("Unlock its page to mix it", "🔒");
        return;
    }
    GameController* game = GameController::Instance;
    if (!game) return;
    const std::optional<MixWorld> world = World();
    if (!world) return;
    // The pair is worked out before Close, so a missing game or world leaves the page open instead
    // of closing it with nothing laid out.
    const Recipe pair = MergeOrder(world->pairs, base_, emoji);
    Close();
    if (engine::GameObject* panel = library.Get(); panel && panel->ActiveSelf()) {
        // The library is switched off directly, without going through its back button, so the
        // music change that button makes is repeated here.
        ModeCalls::PlayMusic(SoundType::BGInGame);
        panel->SetActive(false);
    }
    PutPairOnWorkspace(*game, pair);
}

ExploreCell* PanelExplore::CellOf(TypeEmoji emoji) const {
    for (const auto& handle : cells_) {
        if (ExploreCell* cell = handle.Get(); cell && cell->emoji == emoji) return cell;
    }
    return nullptr;
}

// Counts a card only if its image object is active and holds a valid sprite, so cards still
// waiting for a decode are left out.
std::size_t PanelExplore::PicturesShown() const {
    std::size_t shown = 0;
    for (const auto& handle : cells_) {
        const ExploreCell* cell = handle.Get();
        const engine::Image* picture = cell ? cell->picture.Get() : nullptr;
        if (picture && picture->Owner().ActiveSelf() && picture->GetSprite().IsValid()) ++shown;
    }
    return shown;
}

void PanelExplore::RequestPicture(ExploreCell& cell, TypeEmoji partner) {
    SetActive(cell.waiting.Get(), true);
    const PrefabDatas* datas = PrefabDatas::I();
    std::shared_ptr<const EmojiMergeData> record = datas ? FindMadeEmoji(datas->dataUser, base_, partner) : nullptr;
    // Nothing to show pictures with (headless without a screen): the card keeps its waiting mark.
    if (!record || !engine::Textures::Active()) return;
    if (!decoder_.decoder) {
        decoder_.decoder = std::make_shared<ThumbnailDecoder>(thumbnailSide, services::Devices().save_store);
    }
    engine::Handle<PanelExplore> self(this);
    // Captured by value and compared when the thumbnail arrives. ClearCells changes generation_,
    // so a late result can't land on a card of another base that has the same partner.
    const unsigned generation = generation_;
    decoder_.decoder->Request(std::move(record), [self, generation, partner](std::shared_ptr<const services::Image> thumbnail) {
        PanelExplore* panel = self.Get();
        if (panel && panel->generation_ == generation) panel->ShowPicture(partner, std::move(thumbnail));
    });
}

// Leaves the waiting mark on when the decode gave nothing or no valid sprite could be made. The
// sprite goes into sprites_ before it is shown, so ReleasePictures can find it later.
void PanelExplore::ShowPicture(TypeEmoji partner, std::shared_ptr<const services::Image> thumbnail) {
    ExploreCell* cell = CellOf(partner);
    engine::Image* picture = cell ? cell->picture.Get() : nullptr;
    if (!thumbnail || !picture) return;
    engine::Sprite sprite = MakeSprite(*thumbnail, std::string(GetName(partner)));
    if (!sprite.IsValid()) return;
    sprites_.push_back(sprite);
    picture->SetSprite(sprite);
    SetActive(&picture->Owner(), true);
    SetActive(cell->waiting.Get(), false);
}

void PanelExplore::ReleasePictures() {
    for (engine::Sprite& sprite : sprites_) ReleaseSprite(sprite);
    sprites_.clear();
}

// Bumping the generation turns away results already on their way, while CancelWaiting deals with
// requests still queued.
void PanelExplore::ClearCells() {
    ++generation_;
    if (decoder_.decoder) decoder_.decoder->CancelWaiting();
    for (const auto& handle : cells_) {
        if (ExploreCell* cell = handle.Get()) {
            // The image lets go of its sprite before ReleasePictures frees it, so no card is left
            // holding a released one.
            if (engine::Image* picture = cell->picture.Get()) picture->SetSprite({});
            engine::Destroy(&cell->Owner());
        }
    }
    cells_.clear();
    ReleasePictures();
}

}  // namespace Emoji
