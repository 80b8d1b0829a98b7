/*
 * Puts copies of menu pieces on the workspace, ready to be merged. PutOnWorkspace does the work
 * for one emoji, and PutPairOnWorkspace calls it for both halves of a recipe.
 * PutSurprisePairOnWorkspace builds a MixWorld from the game, has a pair picked from it and passes
 * that on.
 */
#include "emoji/WorkspacePieces.h"

#include <algorithm>
#include <random>
#include <vector>

#include "emoji/Element.h"
#include "emoji/ElementHolder.h"
#include "emoji/FreeSpot.h"
#include "emoji/GameController.h"
#include "emoji/MixIndex.h"
#include "emoji/PlayLayout.h"
#include "emoji/PrefabDatas.h"
#include "kit/LookKit.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/ui/canvas.h"

namespace Emoji {

namespace {

constexpr double kPopSeconds = 0.2;
// Half the distance between a pair's two pieces.
constexpr float kPairHalfGap = 200;

bool Contains(const std::vector<std::int32_t>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

// Slot, holder and current piece are all checked before the copy is made, so an emoji whose slot
// is empty at the moment also gives null.
Element* PutOnWorkspace(GameController& game, TypeEmoji emoji, engine::Vec3 wanted) {
    engine::GameObject* workspace = game.transformParentElementMerge.Get();
    const auto slot = game.DictElementHolder.find(emoji);
    if (!workspace || slot == game.DictElementHolder.end()) return nullptr;
    ElementHolder* holder = slot->second.Get();
    Element* original = holder ? holder->m_CurrentElement.Get() : nullptr;
    if (!original) return nullptr;
    engine::GameObject* object = engine::Instantiate(original->Owner(), workspace);
    Element* piece = object->GetComponent<Element>();
    if (!piece) return nullptr;
    piece->onBeginDrag = {};
    piece->Init(emoji, holder->SpriteIcon);
    piece->isDrangUp = true;
    // The tutorial locks clicks on menu pieces; the copy must start unlocked whatever state its
    // original was in.
    piece->isLockClick = false;
    piece->isLockDrang = false;
    piece->time = 0;
    object->SetTag(Element::kTagWorkspace);
    // The menu piece may be fading in after a refill: its copy shows whole.
    if (engine::CanvasGroup* group = piece->m_CanvasGroup.Get()) {
        group->SetAlpha(1);
        group->SetBlocksRaycasts(true);
    }
    // Full size is needed here because the rect measured below decides how much room the piece
    // takes.
    object->Transform().SetLocalScale(1);
    object->Transform().SetLocalPosition(wanted);

    // Off whatever lies there already, inside the workspace.
    if (engine::GameObject* area = workspace->Parent()) {
        std::vector<engine::Rect> taken;
        for (const auto& child : workspace->Children()) {
            const Element* other = child->GetComponent<Element>();
            if (other && other != piece && child->ActiveInHierarchy() && !other->IsDestroyPending()) {
                taken.push_back(child->Transform().WorldRect());
            }
        }
        const engine::Rect mine = object->Transform().WorldRect();
        const engine::Vec2 centre = mine.Center();
        // The last argument is a quarter of the shorter side: 40 for a piece of 160 by 200.
        const engine::Vec2 spot =
            FreeSpotNear(centre, mine.Size(), area->Transform().WorldRect(), taken, std::min(mine.w, mine.h) / 4);
        const engine::Vec3 at = object->Transform().Position();
        // Shifts by the difference of centres, as the position need not be the rect's centre:
        // centre 100, spot 130 and position 90 give 120.
        object->Transform().SetPosition({at.x + spot.x - centre.x, at.y + spot.y - centre.y, at.z});
    }
    // Only now may the scale drop to 0 for the pop, since a rect measured at that scale would have
    // no size.
    object->Transform().SetLocalScale(0);
    engine::TweenScale(*object, 1, kPopSeconds);
    game.ListElement.emplace_back(piece);
    return piece;
}

bool PutPairOnWorkspace(GameController& game, const Recipe& pair) {
    // Half the workspace's height, as y runs up from its bottom: edges at 200 and 1000 would give
    // 400.
    const float middle = (Layout::kWorkspaceBottom - Layout::kWorkspaceTop) / 2;
    Element* dragged = PutOnWorkspace(game, pair.id2, {-kPairHalfGap, middle, 0});
    Element* target = PutOnWorkspace(game, pair.id1, {kPairHalfGap, middle, 0});
    return dragged && target;
}

std::optional<MixWorld> GameMixWorld(const GameController& game) {
    const PrefabDatas* datas = PrefabDatas::I();
    if (!datas) return std::nullopt;
    // The functions keep `datas` and a reference to `game`, so the result must not outlive either.
    // They read progress when called, so later unlocks count.
    return MixWorld{
        game.Data(), datas->Catalogues,
        [datas, &game](TypeEmoji a, TypeEmoji b) { return datas->CheckEmojisAlreadyExist(a, b) || game.PairInFlight(a, b); },
        [datas](int page) { return page < 4 || Contains(datas->dataUnLock, page); }};
}

bool PutSurprisePairOnWorkspace(GameController& game) {
    const std::optional<MixWorld> world = GameMixWorld(game);
    if (!world) return false;
    // Static, so it is seeded once and each call continues the same random sequence.
    static std::mt19937 random{std::random_device{}()};
    const std::optional<Recipe> pair = PickSurprisePair(*world, random);
    if (!pair) {
        kit::ShowToast("Every mix you can make now is made!", "🎉");
        return false;
    }
    return PutPairOnWorkspace(game, *pair);
}

}  // namespace Emoji
