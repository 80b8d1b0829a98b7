/*
 * Shows a long list of made emojis through a small pool of cells that are moved and rebound as the
 * content scrolls. Records enter through InitAllItemElementInLibrary or InitEmojiInGamePlay and
 * are appended to entries_, with index_ mapping each key to its position. LayOutCells assigns
 * entries to cells every frame, and Bind takes a picture from the cache or requests it from the
 * decoder. Results come back through Store, which fills the cache, updates a visible cell and
 * evicts old pictures. Opening the panel decodes the first screenful at once, before the cells are
 * laid out.
 */
#include "emoji/PanelLibrary.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "emoji/GameController.h"
#include "emoji/ItemElement.h"
#include "emoji/ModeCalls.h"
#include "emoji/PictureFetch.h"
#include "emoji/PopupInfomationElement.h"
#include "emoji/PopupSetting.h"
#include "emoji/PrefabDatas.h"
#include "emoji/ThumbnailDecoder.h"
#include "emoji/Tutorial.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/text.h"
#include "platform/services/device_services.h"

namespace Emoji {

namespace {
// Marks a cell in bound_ that shows no entry; no real position can reach this value.
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
constexpr float kTopPadding = 24;
// Threads that decode the opening screenful together (the main one included).
constexpr std::size_t kOpeningDecodeThreads = 4;
}  // namespace

// Copies the scene settings only. Entries, cells, the picture cache and wired_ keep their
// defaults, so a copy builds its own pool and doesn't share sprites that both would release.
PanelLibrary::PanelLibrary(const PanelLibrary& other)
    : engine::Behaviour<PanelLibrary>(other),
      itemTemplate(other.itemTemplate),
      transformParent(other.transformParent),
      scroll(other.scroll),
      txtAcountElement(other.txtAcountElement),
      btnBack(other.btnBack),
      btnSetting(other.btnSetting),
      _popupInfomation(other._popupInfomation),
      _popupSetting(other._popupSetting),
      cellSize(other.cellSize),
      spacing(other.spacing),
      columns(other.columns),
      thumbnailSide(other.thumbnailSide),
      cacheSize(other.cacheSize) {}

void PanelLibrary::Awake() {
    if (wired_) return;
    wired_ = true;
    engine::Handle<PanelLibrary> self(this);
    if (engine::Button* back = btnBack.Get()) {
        back->OnClick().AddListener([self] {
            PanelLibrary* panel = self.Get();
            if (!panel) return;
            ModeCalls::PacedInterstitial();
            ModeCalls::TapFeedback();
            ModeCalls::PlayMusic(SoundType::BGInGame);
            // Deactivating the panel leads to OnDisable, which clears the new marks and drops
            // waiting decodes.
            panel->Owner().SetActive(false);
        });
    }
    if (engine::Button* setting = btnSetting.Get()) {
        setting->OnClick().AddListener([self] {
            if (PanelLibrary* panel = self.Get()) panel->SettingOnClick();
        });
    }
}

// The order matters: the cells must exist before layout, and pictures decoded before LayOutCells
// are already cached when Bind asks for them, so the first frame needs no placeholders for them.
void PanelLibrary::OnEnable() {
    ModeCalls::ReloadBanner();
    EnsureCells();
    DecodeOnScreenNow();
    LayOutCells();
}

void PanelLibrary::OnDisable() {
    HideBallonRedInElement();
    if (decoder_.decoder) decoder_.decoder->CancelWaiting();
    // Request refuses keys found in this set, so keys of cancelled requests must leave it or their
    // pictures could not be asked for again.
    requested_.clear();
}

void PanelLibrary::OnDestroy() {
    decoder_.decoder.reset();
    // The cache owns its sprites, so they are released by hand. cache_ and uses_ are emptied
    // together because each cached picture keeps an iterator into uses_.
    for (auto& [key, cached] : cache_) ReleaseSprite(cached.sprite);
    cache_.clear();
    uses_.clear();
}

// The displayed count is the size of the whole collection, taken before AddEntry turns away null
// records and known keys.
void PanelLibrary::InitAllItemElementInLibrary(const DataUser& allElementMerge) {
    acountElementInLibarry = static_cast<int>(allElementMerge.AllElementMerge.Size());
    ShowTAcountElementInLibary();
    entries_.reserve(entries_.size() + allElementMerge.AllElementMerge.Size());
    for (const auto& [key, record] : allElementMerge.AllElementMerge) InitElement(key, record);
    DecodeAhead();
}

// Before the pool exists this predicts its size with the formula EnsureCells uses, so DecodeAhead
// can work while the library is closed. With a view of 1500, rows of 250 and 4 columns it gives (6
// + 1) * 4 = 28; the extra row covers one that is partly scrolled off.
std::size_t PanelLibrary::CellCount() const {
    if (!cells_.empty()) return cells_.size();
    const engine::ScrollRect* view = scroll.Get();
    const float viewHeight = view && view->Viewport() ? view->Viewport()->Transform().Size().y : 1500;
    return static_cast<std::size_t>(std::ceil(viewHeight / RowHeight()) + 1) * static_cast<std::size_t>(std::max(columns, 0));
}

// Gives the half-open range of entries the pool covers, starting at a whole row. With rows of 250
// and 4 columns, an offset of 624 less the padding is 600, which is row 2, so the range starts at
// entry 8. The end is capped at the number of entries, and the start never passes it.
std::pair<std::size_t, std::size_t> PanelLibrary::OnScreen() const {
    const engine::GameObject* content = transformParent.Get();
    if (!content || columns <= 0) return {0, 0};
    const float scrolled = std::max(0.0f, content->Transform().AnchoredPosition().y - kTopPadding);
    const std::size_t first = static_cast<std::size_t>(scrolled / RowHeight()) * static_cast<std::size_t>(columns);
    const std::size_t end = std::min(entries_.size(), first + CellCount());
    return {std::min(first, end), end};
}

void PanelLibrary::DecodeAhead() {
    const auto [first, end] = OnScreen();
    // Newest request first: ask for the last one first, so the first rows come back first.
    for (std::size_t i = end; i > first; --i) {
        if (!cache_.count(entries_[i - 1].key)) Request(entries_[i - 1]);
    }
}

// Blocks until the missing pictures of the opening range are decoded and stored. It also serves
// cells still bound from an earlier opening, which LayOutCells won't bind again and so won't
// request.
void PanelLibrary::DecodeOnScreenNow() {
    // Nothing to show pictures with (no textures, headless without a screen): nothing to decode.
    if (!engine::Textures::Active()) return;
    const auto [first, end] = OnScreen();
    std::vector<std::size_t> missing;
    for (std::size_t i = first; i < end; ++i) {
        if (!cache_.count(entries_[i].key) && entries_[i].record) missing.push_back(i);
    }
    if (missing.empty()) return;
    // The opening frame waits for these, so they decode side by side on a few threads (reading the
    // store is safe from any thread); a request of one still on its way is dropped when it comes.
    services::SaveStore* store = services::Devices().save_store;
    const int side = thumbnailSide;
    std::vector<std::shared_ptr<const services::Image>> thumbnails(missing.size());
    std::atomic<std::size_t> next{0};
    // The atomic counter hands each position to one thread, and each thread writes only its own
    // slot of thumbnails, so no lock is needed. The locals captured by reference outlive the
    // helpers because they are joined below.
    const auto decode = [&] {
        for (std::size_t k = next++; k < missing.size(); k = next++) {
            thumbnails[k] = ThumbnailDecoder::Thumbnail(*entries_[missing[k]].record, side, store);
        }
    };
    // hardware_concurrency may return 0, hence the floor of 1. With 28 missing pictures and 8
    // hardware threads the result is 4, meaning three helpers plus this thread.
    const std::size_t threads = std::min<std::size_t>(
        {missing.size(), kOpeningDecodeThreads, std::max<std::size_t>(1, std::thread::hardware_concurrency())});
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(decode);
    decode();
    for (std::thread& helper : helpers) helper.join();
    // Runs after the joins and on the calling thread alone, because Store changes the cache and
    // the cells without any locking.
    for (std::size_t k = 0; k < missing.size(); ++k) Store(entries_[missing[k]].key, std::move(thumbnails[k]));
}

void PanelLibrary::InitElement(const std::string& key, std::shared_ptr<const EmojiMergeData> dataElement) {
    AddEntry(key, std::move(dataElement), false);
}

// An emoji made during play is marked new and its key remembered for HideBallonRedInElement; one
// restored at the start of the game is not.
void PanelLibrary::InitEmojiInGamePlay(const std::string& key, std::shared_ptr<const EmojiMergeData> dataElement,
                                       const Recipe& /*recipe*/, bool isStartGame) {
    if (!isStartGame) typeElementsNew.push_back(key);
    AddEntry(key, std::move(dataElement), !isStartGame);
    // Made while the library is closed: decoded now if the library opens on it.
    if (!Owner().ActiveInHierarchy()) DecodeAhead();
}

// Ignores null records and keys already present, so later code can read entry.record without a
// check. index_ takes the size before the push, which is the new entry's position. index_ and
// bound_ both store positions, so entries must only be appended.
void PanelLibrary::AddEntry(const std::string& key, std::shared_ptr<const EmojiMergeData> record, bool isNew) {
    if (!record || index_.count(key)) return;
    index_.emplace(key, entries_.size());
    entries_.push_back({key, std::move(record), isNew});
    if (Owner().ActiveInHierarchy()) LayOutCells();
}

void PanelLibrary::ShowTAcountElementInLibary() {
    if (engine::Text* text = txtAcountElement.Get()) {
        text->SetText(std::to_string(acountElementInLibarry) + "/20000");
    }
}

// The tutorial step runs before the lookup, so it advances even when the key is unknown. Opening
// the popup also ends the entry's new state.
void PanelLibrary::ShowPopupInfo(const std::string& key) {
    if (!ModeCalls::IsDoneTut()) {
        if (GameController* controller = GameController::Instance) {
            if (TuTController* tutorial = controller->TuTController.Get()) tutorial->Step5Tut();
        }
    }
    const auto found = index_.find(key);
    if (found == index_.end()) return;
    Entry& entry = entries_[found->second];
    entry.isNew = false;
    if (PopupInfomationElement* popup = _popupInfomation.Get()) popup->SetUp(key, entry.record, entry.record->recipes);
}

// Clears the flag in the entry as well as the balloon on screen, since an entry without a cell
// would otherwise show its balloon when it is next bound.
void PanelLibrary::HideBallonRedInElement() {
    for (const std::string& key : typeElementsNew) {
        const auto found = index_.find(key);
        if (found != index_.end()) entries_[found->second].isNew = false;
        if (ItemElement* item = ItemShowing(key)) item->ShowBalloonRed(false);
    }
    typeElementsNew.clear();
}

void PanelLibrary::SettingOnClick() {
    ModeCalls::TapFeedback();
    if (PopupSetting* setting = _popupSetting.Get()) setting->Owner().SetActive(true);
}

bool PanelLibrary::IsMarkedNew(const std::string& key) const {
    const auto found = index_.find(key);
    return found != index_.end() && entries_[found->second].isNew;
}

// Finds the cell by comparing bound_ with the entry's position. Returns null for an unknown key or
// an entry scrolled out of the pool.
ItemElement* PanelLibrary::ItemShowing(const std::string& key) const {
    const auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (bound_[i] == found->second) {
            ItemElement* cell = cells_[i].Get();
            if (cell && cell->Owner().ActiveSelf()) return cell;
        }
    }
    return nullptr;
}

void PanelLibrary::ScrollToItem(std::size_t index) {
    engine::GameObject* content = transformParent.Get();
    if (!content || columns <= 0) return;
    const float row = static_cast<float>(index / static_cast<std::size_t>(columns));
    // Leftover scroll momentum would carry the content away from the chosen row.
    if (engine::ScrollRect* view = scroll.Get()) view->StopMovement();
    // Rows begin kTopPadding down the content, so the target row lands 24 below the top of the
    // view. Index 13 in 4 columns is row 3.
    content->Transform().SetAnchoredPosition({content->Transform().AnchoredPosition().x, row * RowHeight()});
    LayOutCells();
}

// Builds the pool once; later changes to columns or the view height don't resize it. bound_ grows
// in step with cells_, and the two are read by the same index. Cells start inactive until
// LayOutCells gives them an entry.
void PanelLibrary::EnsureCells() {
    if (!cells_.empty()) return;
    const ItemElement* cellTemplate = itemTemplate.Get();
    engine::GameObject* content = transformParent.Get();
    engine::ScrollRect* view = scroll.Get();
    if (!cellTemplate || !content || columns <= 0) return;
    const float viewHeight = view && view->Viewport() ? view->Viewport()->Transform().Size().y : 1500;
    const int rows = static_cast<int>(std::ceil(viewHeight / RowHeight())) + 1;
    engine::Handle<PanelLibrary> self(this);
    for (int i = 0; i < rows * columns; ++i) {
        engine::GameObject* object = engine::Instantiate(cellTemplate->Owner(), content);
        object->SetActive(false);
        ItemElement* cell = object->GetComponent<ItemElement>();
        cell->onClick = [self](const std::string& key) {
            if (PanelLibrary* panel = self.Get()) panel->ShowPopupInfo(key);
        };
        cells_.emplace_back(cell);
        bound_.push_back(kNone);
    }
}

void PanelLibrary::LateUpdate() {
    LayOutCells();
}

void PanelLibrary::LayOutCells() {
    engine::GameObject* content = transformParent.Get();
    if (!content || columns <= 0 || cells_.empty()) return;
    const std::size_t perRow = static_cast<std::size_t>(columns);
    const std::size_t rowCount = (entries_.size() + perRow - 1) / perRow;
    engine::RectTransform& contentRect = content->Transform();
    const float height = kTopPadding + static_cast<float>(rowCount) * RowHeight();
    // Written only when it changes, because this method runs every frame.
    if (contentRect.SizeDelta().y != height) contentRect.SetSizeDelta({contentRect.SizeDelta().x, height});
    const float width = contentRect.Size().x;
    const float rowWidth = static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x;
    const float left = std::max(0.0f, (width - rowWidth) / 2);
    const float scrolled = std::max(0.0f, contentRect.AnchoredPosition().y - kTopPadding);
    const std::size_t firstRow = static_cast<std::size_t>(scrolled / RowHeight());
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        ItemElement* cell = cells_[i].Get();
        if (!cell) continue;
        const std::size_t row = firstRow + i / perRow;
        const std::size_t column = i % perRow;
        // Cell i keeps its place relative to the first visible row. With 4 columns and firstRow 2,
        // cell 5 takes row 3, column 1, which is entry 13. Passing a row boundary therefore
        // rebinds the whole pool.
        const std::size_t index = row * perRow + column;
        if (index >= entries_.size()) {
            if (cell->Owner().ActiveSelf()) cell->Owner().SetActive(false);
            bound_[i] = kNone;
            continue;
        }
        engine::RectTransform& rect = cell->Owner().Transform();
        rect.SetAnchors({0, 1}, {0, 1});
        rect.SetPivot({0, 1});
        rect.SetSizeDelta(cellSize);
        rect.SetAnchoredPosition({left + static_cast<float>(column) * (cellSize.x + spacing.x),
                                  -(kTopPadding + static_cast<float>(row) * RowHeight())});
        if (!cell->Owner().ActiveSelf()) cell->Owner().SetActive(true);
        // Binding sets up the cell and may start a decode, so it happens only when the cell moves
        // to another entry.
        if (bound_[i] != index) {
            bound_[i] = index;
            Bind(*cell, index);
        }
    }
}

// Shows an empty sprite while the picture is missing; Store fills it in later if the cell still
// shows this key.
void PanelLibrary::Bind(ItemElement& cell, std::size_t index) {
    const Entry& entry = entries_[index];
    const engine::Sprite* thumbnail = Thumbnail(entry.key);
    cell.SetUp(entry.key, thumbnail ? *thumbnail : engine::Sprite{}, entry.record->recipes);
    cell.ShowBalloonRed(entry.isNew);
    if (!thumbnail) Request(entry);
}

const engine::Sprite* PanelLibrary::Thumbnail(const std::string& key) {
    const auto found = cache_.find(key);
    if (found == cache_.end()) return nullptr;
    // Moves the key to the front as most recently used. Splicing keeps list iterators valid, so
    // the one saved in the cache entry still holds.
    uses_.splice(uses_.begin(), uses_, found->second.use);
    return &found->second.sprite;
}

void PanelLibrary::Request(const Entry& entry) {
    if (!requested_.insert(entry.key).second) return;
    if (!decoder_.decoder) decoder_.decoder = std::make_shared<ThumbnailDecoder>(thumbnailSide, services::Devices().save_store);
    engine::Handle<PanelLibrary> self(this);
    // Copied because entries_ may grow and move its elements before the callback runs.
    const std::string key = entry.key;
    decoder_.decoder->Request(entry.record, [self, key](std::shared_ptr<const services::Image> thumbnail) {
        if (PanelLibrary* panel = self.Get()) panel->Store(key, std::move(thumbnail));
    });
}

void PanelLibrary::Store(const std::string& key, std::shared_ptr<const services::Image> thumbnail) {
    // Removed even when the decode failed, so a later Bind can request the picture again.
    requested_.erase(key);
    // Decoded ahead, then again at the opening: the first one stays.
    if (!thumbnail || cache_.count(key)) return;
    engine::Sprite sprite = MakeSprite(*thumbnail, key);
    if (!sprite.IsValid()) return;
    // The key goes in first so that uses_.begin() is its own node when the cache entry saves it.
    uses_.push_front(key);
    cache_.emplace(key, Cached{sprite, uses_.begin()});
    if (ItemElement* cell = ItemShowing(key)) cell->SetPicture(sprite);
    Evict();
}

void PanelLibrary::Evict() {
    // The least recently shown go first; a picture a cell shows now stays.
    auto use = uses_.end();
    // The limit never drops below the pool size, so a full screen of pictures fits even with a
    // small cacheSize. The walk goes from the oldest key to the newest; erase returns the
    // following node, and the next step back reaches the key before the erased one.
    while (cache_.size() > std::max(cacheSize, cells_.size()) && use != uses_.begin()) {
        --use;
        if (ItemShowing(*use)) continue;
        auto found = cache_.find(*use);
        ReleaseSprite(found->second.sprite);
        cache_.erase(found);
        use = uses_.erase(use);
    }
}

}  // namespace Emoji
