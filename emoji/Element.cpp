/*
 * Turns pointer events on an emoji piece into taps, long presses, page turns, moves, merges and
 * deletions. A press starts a clock that Update watches; a release or a drag stops it, and once a
 * long press has fired, longPressed_ keeps the rest of the gesture from tapping or moving the
 * piece. OnBeginDrag runs the slot's hook and hangs the piece on the canvas, OnDrag turns the page
 * or lifts it, and OnEndDrag puts a lifted piece into the workspace. OnDrop runs on the piece
 * underneath and asks the controller for a merge; a refusal leads to ShowMergeFail and then
 * StepAside.
 */
#include "emoji/Element.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "emoji/ElementMergeFail.h"
#include "emoji/FreeSpot.h"
#include "emoji/GameController.h"
#include "emoji/ModeCalls.h"
#include "emoji/PictureFetch.h"
#include "emoji/Tutorial.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_pool.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/tween.h"
#include "platform/engine/world.h"
#include "platform/engine/ui/camera.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/scroll_snap.h"
#include "platform/engine/ui/text.h"
#include "kit/Theme.h"

namespace Emoji {

namespace {

// Where a copy made from a menu piece lands in the workspace container, and how far beside a
// workspace piece its copy goes.
constexpr engine::Vec3 kMenuCopyPosition{-15, 437, 0};
constexpr float kCopyOffset = 50;
constexpr double kCopyPopSeconds = 0.2;
// A menu piece's first drag turns the page when it went this far, mostly sideways.
constexpr float kSwipeDistance = 20;
constexpr float kDraggedAlpha = 0.6f;
constexpr double kStepAsideSeconds = 0.2;

double Now(const engine::Component& component) {
    return component.GetWorld().GetTime().GameTime();
}

}  // namespace

Element* PieceOf(engine::GameObject* object) {
    return object ? object->GetComponent<Element>() : nullptr;
}

engine::RectTransform& Element::RectTransform() const {
    return Transform();
}

void Element::Awake() {
    m_Canvas = Owner().GetComponentInParent<engine::Canvas>();
    if (GameController* controller = GameController::Instance) {
        gameController = controller;
        transformElementClone = controller->transformParentElementMerge;
    }
}

void Element::Init(Emoji::TypeEmoji typeEmoji, const std::string& spriteIcon) {
    TypeEmoji = typeEmoji;
    SpriteIcon = spriteIcon;
    if (engine::Text* icon = m_IconImage.Get()) icon->SetText(spriteIcon);
    Owner().SetName(std::string(GetName(typeEmoji)));
}

void Element::OnPointerDown(engine::PointerEventData& /*data*/) {
    pressedAt_ = GetWorld().GetTime().UnscaledTime();
    longPressed_ = false;
}

void Element::Update() {
    if (pressedAt_ < 0 || GetWorld().GetTime().UnscaledTime() - pressedAt_ < kLongPressSeconds) return;
    // Cleared before the checks below, so one press is judged once. When a check fails,
    // longPressed_ stays false and the release still counts as an ordinary tap.
    pressedAt_ = -1;
    GameController* controller = gameController.Get();
    if (!controller || !controller->onLongPressPiece || !Owner().CompareTag(kTagMenu) || isLockClick ||
        !ModeCalls::IsDoneTut()) {
        return;
    }
    longPressed_ = true;
    ModeCalls::HapticLight();
    // Called through a copy, so the function stays alive even if the controller's field is
    // replaced during the call.
    const auto call = controller->onLongPressPiece;
    call(TypeEmoji);
}

void Element::OnPointerUp(engine::PointerEventData& data) {
    pressedAt_ = -1;
    if (longPressed_) {
        longPressed_ = false;
        // Zero means no earlier tap, so the next release cannot pair with this one.
        time = 0;
        return;
    }
    // The release that ends a drag is no tap: a tap just after putting a piece down must not copy it.
    if (data.dragging) {
        time = 0;
        return;
    }
    OnUp();
}

void Element::OnUp() {
    if (isLockClick) return;
    const double now = Now(*this);
    engine::GameObject* workspace = transformElementClone.Get();
    GameController* controller = gameController.Get();
    // Releases at 5.00 and 5.15 make a copy; at 5.00 and 5.30 they do not. `time` is set to the
    // latest release even after a copy, so a third one at 5.25 makes another.
    if (time != 0 && now - time < kDoubleTapSeconds && workspace && controller) {
        engine::GameObject* copyObject = engine::Instantiate(Owner(), workspace);
        Element* copy = copyObject->GetComponent<Element>();
        if (!copy) return;
        // The copy belongs to no slot, so dragging it must not make a slot refill.
        copy->onBeginDrag = {};
        copy->Init(TypeEmoji, SpriteIcon);
        // Marked as lifted already, so the first drag moves the copy at once instead of being
        // tested as a page swipe.
        copy->isDrangUp = true;
        copy->isLockClick = false;
        copy->isLockDrang = false;
        copyObject->SetTag(kTagWorkspace);
        copyObject->Transform().SetLocalScale(0);
        engine::TweenScale(*copyObject, 1, kCopyPopSeconds);
        if (Owner().Parent() == workspace) {
            const engine::Vec3 here = Transform().LocalPosition();
            // Beside the original, on whichever side stays on screen.
            const float right = here.x + kCopyOffset;
            // On a canvas 1000 wide, half is 500: a piece at x 430 gets its copy at 480, while one
            // at 460 gets it at 410, because 510 would be past the edge.
            const float half = std::floor(theme::kCanvasWidth / 2);
            copyObject->Transform().SetLocalPosition(
                {right < half ? right : here.x - kCopyOffset, here.y, here.z});
        } else {
            copyObject->Transform().SetLocalPosition(kMenuCopyPosition);
        }
        controller->ListElement.emplace_back(copy);
        copy->time = 0;
    }
    time = now;
}

void Element::OnBeginDrag(engine::PointerEventData& /*data*/) {
    pressedAt_ = -1;
    // Both tweens set the piece's position, so they end before the start point is read and the
    // finger takes over.
    shake_.Kill();
    stepAside_.Kill();
    startPoint_ = Transform().Position();
    // A piece still in its menu slot makes this sound in Lift instead, so a page swipe stays
    // silent.
    if (isDrangUp) ModeCalls::PlaySound(SoundType::Item_pickup);
    if (isLockDrang || longPressed_) return;
    if (onBeginDrag) {
        // The slot's hook sets onBeginDrag to null while it runs (ElementHolder::SpawnElement).
        // Running a local copy keeps the function and its captures alive until it returns.
        std::function<void()> call = onBeginDrag;
        call();
    }
    if (engine::CanvasGroup* group = m_CanvasGroup.Get()) {
        group->SetAlpha(kDraggedAlpha);
        // With raycasts off, the pointer finds what lies under the dragged piece, so that object
        // gets the drop. OnEndDrag turns them back on.
        group->SetBlocksRaycasts(false);
    }
    if (engine::Canvas* canvas = m_Canvas.Get()) {
        Owner().SetParent(&canvas->Owner(), true);
        Owner().SetAsLastSibling();
    }
}

void Element::OnDrag(engine::PointerEventData& data) {
    if (isLockDrang || longPressed_) return;
    if (isDrangUp) {
        const engine::Canvas* canvas = m_Canvas.Get();
        const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1;
        engine::RectTransform& rect = Transform();
        // The pointer moves in screen pixels and the anchored position is in canvas units: at a
        // scale factor of 2, a move of 10 pixels shifts the piece by 5.
        rect.SetAnchoredPosition(rect.AnchoredPosition() + data.delta / scale);
        return;
    }
    const engine::Vec2 d = data.position - data.press_position;
    GameController* controller = gameController.Get();
    engine::ScrollSnap* pages = controller ? controller->ScrollSnap() : nullptr;
    // A move of (30, 10) counts as sideways, being longer than 20 and with 30 above twice 10; (30,
    // 20) does not, since 30 is below 40.
    const bool sideways = d.Length() > kSwipeDistance && std::fabs(d.x) > 2 * std::fabs(d.y);
    // Dragging right needs an earlier page and dragging left a later one. On the outermost page
    // the same swipe lifts the piece.
    const bool canTurn = pages && ((d.x > 0 && !pages->IsFirstPage()) || (d.x < 0 && !pages->IsLastPage()));
    if (sideways && canTurn) {
        controller->FakeScrolling(d.x > 0 ? 1 : -1);
        // The slot holds its new piece already; this one goes (the workspace list skips it).
        engine::Despawn(&Owner());
        return;
    }
    // The swipe test gets one chance per piece: the first drag event either despawns it above or
    // sets isDrangUp here, and later events take the branch that follows the finger.
    Lift(data);
}

void Element::Lift(const engine::PointerEventData& data) {
    GameController* controller = gameController.Get();
    const engine::Camera* camera = controller ? controller->cam.Get() : nullptr;
    const float depth = Transform().Position().z;
    if (camera) {
        // Until now the piece has not followed the pointer, so it is brought under it once,
        // keeping its own depth; OnDrag then adds the pointer's steps. Without a camera it starts
        // from where it was.
        const engine::Vec3 world = camera->ScreenToWorldPoint({data.position.x, data.position.y, depth});
        Transform().SetPosition({world.x, world.y, depth});
    }
    isDrangUp = true;
    ModeCalls::PlaySound(SoundType::Item_pickup);
}

void Element::OnEndDrag(engine::PointerEventData& /*data*/) {
    if (isLockDrang || longPressed_) return;
    ModeCalls::PlaySound(SoundType::Item_drop);
    if (engine::CanvasGroup* group = m_CanvasGroup.Get()) {
        group->SetAlpha(1);
        group->SetBlocksRaycasts(true);
    }
    if (!ModeCalls::IsDoneTut() && TypeEmoji == Emoji::TypeEmoji::u1f9d0) {
        // Locked before the tutorial's step is called, so the piece can be neither tapped nor
        // dragged unless something clears the flags.
        isLockClick = true;
        isLockDrang = true;
        if (GameController* controller = gameController.Get()) {
            if (TuTController* tutorial = controller->TuTController.Get()) tutorial->Step2Tut(*this);
        }
    }
    // A piece that was never lifted is not moved into the workspace.
    if (isDrangUp) {
        if (engine::GameObject* workspace = transformElementClone.Get()) Owner().SetParent(workspace, true);
    }
}

void Element::OnDrop(engine::PointerEventData& data) {
    Element* dragged = PieceOf(data.DraggedObject());
    if (!dragged || dragged == this) return;
    if (!ModeCalls::IsDoneTut() && dragged->isLockDrang) return;
    GameController* controller = gameController.Get();
    if (dragged->Owner().CompareTag(kTagWorkspace) && Owner().CompareTag(kTagMenu)) {
        // A workspace piece dropped back onto the menu is deleted.
        if (controller) controller->ChageItemListElement(dragged, nullptr);
        dragged->isDrangUp = true;
        engine::Despawn(&dragged->Owner());
        return;
    }
    if (!controller) return;
    engine::Sprite earlier;
    // CanMerge gets the target first and the dragged piece second. On a refusal, `earlier` is
    // handed to ShowMergeFail, which has to release it or pass it on.
    if (!controller->CanMerge(*this, *dragged, earlier)) ShowMergeFail(*this, *dragged, earlier);
}

// Takes charge of `earlierPicture`: each path that shows no floating picture must release it, and
// otherwise Init takes it over.
void Element::ShowMergeFail(Element& target, Element& dragged, engine::Sprite earlierPicture) {
    constexpr double kShakeSeconds = 0.4;
    engine::ShakeSettings shake;
    shake.strength = 50;
    shake.vibrato = 10;
    shake.randomness = 90;
    shake.snapping = false;
    shake.fade_out = true;
    // The dropped piece shakes, then steps off the target so neither hides the other.
    engine::Handle<Element> moved(&dragged);
    dragged.shake_ = engine::ShakeAnchorPos(dragged.Owner(), kShakeSeconds, shake).OnComplete([moved] {
        if (Element* piece = moved.Get()) piece->StepAside();
    });
    target.shake_ = engine::ShakeAnchorPos(target.Owner(), kShakeSeconds, shake);
    GameController* controller = target.gameController.Get();
    const Emoji::ElementMergeFail* floatTemplate = controller ? controller->ElementMergeFail.Get() : nullptr;
    // The picture floats on the layer over the workspace's pieces (the same frame as theirs), so the
    // dropped piece, back among them after its drag, cannot cover it.
    engine::GameObject* layer = controller ? controller->transformParentMergeFail.Get() : nullptr;
    if (!layer) layer = target.Owner().Parent();
    if (!earlierPicture.IsValid() || !floatTemplate || !layer) {
        ReleaseSprite(earlierPicture);
        return;
    }
    Emoji::ElementMergeFail* floating = engine::Spawn(*floatTemplate, layer);
    if (!floating) {
        ReleaseSprite(earlierPicture);
        return;
    }
    // Placed on the target before FloatUp starts, so the rise begins there.
    floating->Transform().SetPosition(target.Transform().Position());
    floating->Init(std::move(earlierPicture));
    floating->FloatUp();
}

void Element::StepAside() {
    engine::GameObject* workspace = transformElementClone.Get();
    engine::GameObject* area = workspace ? workspace->Parent() : nullptr;
    // A piece in the hand hangs on the canvas, not the workspace, so the parent check leaves it
    // alone.
    if (!area || Owner().Parent() != workspace || !Owner().ActiveInHierarchy()) return;
    const engine::Rect mine = Transform().WorldRect();
    std::vector<engine::Rect> taken;
    for (const auto& child : workspace->Children()) {
        const Element* piece = child->GetComponent<Element>();
        if (piece && piece != this && child->ActiveInHierarchy() && !piece->IsDestroyPending()) {
            taken.push_back(child->Transform().WorldRect());
        }
    }
    const engine::Vec2 centre = mine.Center();
    const engine::Vec2 spot =
        FreeSpotNear(centre, mine.Size(), area->Transform().WorldRect(), taken, std::min(mine.w, mine.h) / 4);
    if ((spot - centre).Length() < 0.5f) return;
    const engine::Vec3 from = Transform().Position();
    // The position is shifted by the distance between the centres, since a piece's position need
    // not be its centre. With the centre at x 100, the spot at 140 and the position at 90, it ends
    // at 130.
    const engine::Vec3 to{from.x + spot.x - centre.x, from.y + spot.y - centre.y, from.z};
    engine::GameObject* object = &Owner();
    stepAside_ = engine::TweenValue(
                     0, 1, kStepAsideSeconds,
                     [object, from, to](float t) {
                         object->Transform().SetPosition({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z});
                     },
                     object)
                     .SetEase(engine::Ease::OutQuad);
}

}  // namespace Emoji
