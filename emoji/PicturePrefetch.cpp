#include "emoji/PicturePrefetch.h"

#include <algorithm>
#include <set>
#include <utility>

#include "emoji/CachedPictures.h"
#include "emoji/Element.h"
#include "emoji/ElementHolder.h"
#include "emoji/GameController.h"
#include "emoji/PictureFetch.h"
#include "emoji/PopupNewCatergory.h"
#include "emoji/PrefabDatas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/scroll_snap.h"
#include "platform/engine/world.h"
#include "platform/services/device_services.h"
#include "platform/services/picture_cache.h"
#include "platform/services/reachability.h"

namespace Emoji {

namespace {

// A local network only: a carrier's data is the player's money, and without a check the game
// cannot tell which it is.
bool NetworkAllowsPrefetch() {
    services::Reachability* reachability = services::Devices().reachability;
    return reachability && reachability->Status() == services::NetworkReachability::ReachableViaLocalAreaNetwork;
}

bool IsInside(const engine::GameObject& object, const engine::GameObject& ancestor) {
    for (const engine::GameObject* at = &object; at; at = at->Parent()) {
        if (at == &ancestor) return true;
    }
    return false;
}

}  // namespace

std::vector<PicturePrefetch::Piece> PicturePrefetch::PiecesInPlay(const GameController& controller) {
    std::vector<Piece> pieces;
    for (const engine::Handle<Element>& handle : controller.ListElement) {
        const Element* piece = handle.Get();
        if (!piece || !piece->Owner().ActiveInHierarchy() || piece->TypeEmoji == TypeEmoji::none) continue;
        // A piece in the finger lets touches through to what it is held over.
        const engine::CanvasGroup* group = piece->m_CanvasGroup.Get();
        pieces.push_back({piece->TypeEmoji, group && !group->BlocksRaycasts()});
    }
    return pieces;
}

std::vector<TypeEmoji> PicturePrefetch::MenuPageEmojis(const GameController& controller) {
    std::vector<TypeEmoji> emojis;
    const engine::ScrollSnap* pages = controller.ScrollSnap();
    const engine::GameObject* page = pages ? pages->Page(pages->CurrentPage()) : nullptr;
    if (!page) return emojis;
    // The pieces of a locked page cannot be used.
    if (const UINewCatergory* cover = page->GetComponent<UINewCatergory>()) {
        const engine::GameObject* lock = cover->_uiLock.Get();
        if (lock && lock->ActiveInHierarchy()) return emojis;
    }
    for (const engine::Handle<ElementHolder>& handle : controller.ListElementHolder) {
        const ElementHolder* slot = handle.Get();
        if (slot && IsInside(slot->Owner(), *page)) emojis.push_back(slot->TypeEmoji);
    }
    return emojis;
}

bool PicturePrefetch::StillWanted(const GameController& controller, const Planned& planned) {
    const PrefabDatas* datas = PrefabDatas::I();
    if (datas && datas->CheckEmojisAlreadyExist(planned.target, planned.dragged)) return false;
    return !controller.PairInFlight(planned.target, planned.dragged) && !IsPictureCached(planned.url);
}

std::deque<PicturePrefetch::Planned> PicturePrefetch::Plan(const GameController& controller,
                                                           const std::vector<Piece>& pieces,
                                                           const std::vector<TypeEmoji>& menu) {
    std::deque<Planned> plan;
    std::set<std::string> names;
    const auto consider = [&](TypeEmoji target, TypeEmoji dragged) {
        if (plan.size() >= kMostPlanned || target == dragged) return;
        Planned planned{target, dragged, {}};
        if (!controller.CanLoadEmojiTexture(target, dragged, planned.url)) return;
        if (!StillWanted(controller, planned)) return;
        // Both ways round may be the same picture.
        if (!names.insert(services::PictureCache::NameForUrl(planned.url)).second) return;
        plan.push_back(std::move(planned));
    };
    // The pieces placed last are the ones the player is busy with.
    std::vector<Piece> placed, lifted;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) (it->lifted ? lifted : placed).push_back(*it);
    for (const Piece& held : lifted) {
        for (const Piece& below : placed) consider(below.emoji, held.emoji);
    }
    for (const Piece& target : placed) {
        for (const Piece& dragged : placed) consider(target.emoji, dragged.emoji);
    }
    for (const Piece& target : placed) {
        for (const TypeEmoji emoji : menu) consider(target.emoji, emoji);
    }
    return plan;
}

void PicturePrefetch::Update() {
    const GameController* controller = game.Get();
    if (!controller || !NetworkAllowsPrefetch()) {
        queue_.clear();
        pieces_.clear();
        menu_.clear();
        return;
    }
    std::vector<Piece> pieces = PiecesInPlay(*controller);
    std::vector<TypeEmoji> menu = MenuPageEmojis(*controller);
    if (pieces != pieces_ || menu != menu_) {
        // What the player could make has changed: the old plan no longer applies.
        queue_ = Plan(*controller, pieces, menu);
        pieces_ = std::move(pieces);
        menu_ = std::move(menu);
    }
    const double now = GetWorld().GetTime().UnscaledTime();
    // A merge the player made comes first: its download has the network to itself.
    if (*downloading_ || controller->MergesInFlight() > 0 || now < nextStartAt_) return;
    while (!queue_.empty() && !StillWanted(*controller, queue_.front())) queue_.pop_front();
    if (queue_.empty()) return;
    const std::string url = std::move(queue_.front().url);
    queue_.pop_front();
    *downloading_ = true;
    nextStartAt_ = now + kSecondsBetween;
    ++started_;
    // The picture cache keeps what comes; a failure is only a merge that will download it itself.
    std::shared_ptr<bool> downloading = downloading_;
    FetchMixedPicture(url, [downloading](FetchedPicture) { *downloading = false; });
}

}  // namespace Emoji
