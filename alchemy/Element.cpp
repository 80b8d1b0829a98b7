/*
 * Runs an element's life under the pointer: lifted from a menu slot, dragged above everything,
 * dropped, copied by a double tap, and merged or refused. The element that lies below decides a
 * drop in OnDrop, while the dragged one finishes in OnEndDrag, which relies on OnDrop having run
 * first. The flags isBeingDragged_ and settlesAfterShake_ link drag, shake and slide so that only
 * one of them places the element. Until the tutorial is done, several of these steps lock elements
 * or advance it instead.
 */
#include "alchemy/Element.h"

#include <cmath>

#include "alchemy/ElementIconImage.h"
#include "alchemy/GameController.h"
#include "alchemy/Hints.h"
#include "alchemy/Tutorial.h"
#include "alchemy/PrefabDatas.h"
#include "alchemy/TriedMarks.h"
#include "alchemy/ModeCalls.h"
#include "alchemy/WorkspacePlacement.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_pool.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/scroll_snap.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/engine/world.h"
#include "kit/ReaderText.h"
#include "kit/Theme.h"

namespace Little {
namespace {

constexpr float kDraggedAlpha = 0.6f;
constexpr double kCopyGrowSeconds = 0.2;
constexpr float kCopyOffsetX = 50;
// Where a copy made by a double tap in the menu lands in the workspace container.
constexpr engine::Vec3 kMenuCopyPlace{-15, 437, 0};
// Compared with the raw pointer distance, before any conversion to canvas units.
constexpr float kSwipeMinimumPixels = 20;
constexpr float kMarkerRise = 180;
constexpr double kMarkerRiseSeconds = 0.35;
constexpr double kMarkerStaySeconds = 0.3;
constexpr double kShakeSeconds = 0.4;

engine::ShakeSettings RefusalShake() {
    return engine::ShakeSettings{50, 10, 90, false, true, {}};
}

constexpr double kSettleSeconds = 0.2;

}  // namespace

void Element::Awake() {
    controller = GameController::Instance;
    isLockClick = false;
    isLockDrang = false;
    time = 0;
    isDrangUp = false;
    m_IconImage = GetComponent<ElementIconImage>();
    m_CanvasGroup = GetComponent<engine::CanvasGroup>();
    m_Canvas = Owner().GetComponentInParent<engine::Canvas>();
    // Every later move to the workspace goes through this handle; while it is empty, copying,
    // settling and dropping there do nothing.
    if (GameController* game = controller.Get()) transformElementClone = game->transformParentElementMerge;
}

void Element::SetDragUp(bool up) {
    isDrangUp = up;
    engine::Text* name = m_NameText.Get();
    if (!name) return;
    name->Owner().SetActive(up);
    // A name hidden in the menu missed changes of the player's text size; it takes its size now,
    // not at the next late update, so the bench places the element as its name will be drawn.
    if (auto* reader = up ? name->Owner().GetComponent<kit::ReaderText>() : nullptr) reader->Apply();
}

// Keeps a pointer to data, so the entry must outlive the element. The icon is looked up again if
// Awake has not filled m_IconImage yet.
void Element::Init(const ElementData& data) {
    Data = &data;
    if (engine::Text* name = m_NameText.Get()) name->SetText(data.name);
    if (ElementIconImage* icon = m_IconImage.Get() ? m_IconImage.Get() : GetComponent<ElementIconImage>())
        icon->SetIcon(data.icon);
    Owner().SetName(data.name);
}

engine::RectTransform& Element::RectTransform() const {
    return Owner().Transform();
}

void Element::SetPostionCenter() {
    if (engine::GameObject* workspace = transformElementClone.Get()) Owner().SetParent(workspace, true);
    // StartPoint is a world position, so it is set after the change of parent and holds whatever
    // the new parent is.
    Owner().Transform().SetPosition(StartPoint);
}

void Element::SetDraggedLook(bool dragged) {
    if (engine::CanvasGroup* group = m_CanvasGroup.Get()) {
        group->SetAlpha(dragged ? kDraggedAlpha : 1.0f);
        // While dragged the element lets the pointer through, so the drop lands on what lies below.
        group->SetBlocksRaycasts(!dragged);
    }
}

void Element::OnUp(engine::PointerEventData& /*data*/) {
    if (isLockClick) return;
    GameController* game = controller.Get();
    engine::GameObject* workspace = transformElementClone.Get();
    const double now = GetWorld().GetTime().GameTime();
    // A time of 0 means no earlier release, so the first tap never counts as a double one.
    if (time != 0 && now - time < GameController::kDoubleTapSeconds && game && workspace && Data) {
        engine::GameObject* copyObject = engine::Instantiate(Owner(), workspace);
        auto* copy = copyObject->GetComponent<Element>();
        if (!copy) return;
        // The copy belongs to no slot: the listener of the slot this element may rest in stays here.
        copy->onBeginDrag.RemoveAllListeners();
        copyObject->Transform().SetLocalScale(0.0f);
        copy->Init(*Data);
        // Shown with its name before it is placed, since the name is part of how the element will
        // be drawn.
        copy->SetDragUp(true);
        copyObject->SetTag(kTagElement);
        copy->SetDraggedLook(false);
        engine::TweenScale(*copyObject, 1.0f, kCopyGrowSeconds);
        // The copy's first place is beside the original (or the menu's copy spot); from there it
        // goes to the nearest place where it hides nothing, so repeated copies never pile up.
        engine::Vec3 start = kMenuCopyPlace;
        if (Owner().Parent() == workspace) {
            const engine::Vec3 local = copyObject->Transform().LocalPosition();
            const engine::UiSystem* ui = engine::UiSystem::Current();
            const int halfWidth = ui ? static_cast<int>(ui->GetViewport().game_rect.w) / 2 : 540;
            // Steps right unless that would reach half the view width, then left. With a half
            // width of 540, a copy at 480 goes to 530, while one at 500 would reach 550 and goes
            // to 450.
            const float x = local.x + kCopyOffsetX < static_cast<float>(halfWidth) ? local.x + kCopyOffsetX
                                                                                    : local.x - kCopyOffsetX;
            start = {x, local.y, local.z};
        }
        copyObject->Transform().SetLocalPosition(start);
        copy->SettleOnWorkspace(false);
        game->ListElement.emplace_back(copy);
        // The copy's own first release must count as a first tap.
        copy->time = 0;
        // In the tutorial a copied Fire is frozen where it lies and the next step begins.
        if (!IsDoneTut() && Type() == TypeElement::Tier00_T03_Fire) {
            copy->LockClick(true);
            copy->LockDrang(true);
            if (GodController* god = game->godController.Get()) god->Step6Tut();
        }
    }
    // Also stored after a copy was made, so of three quick taps the second and the third each make
    // one.
    time = now;
}

void Element::OnBeginDrag(engine::PointerEventData& /*data*/) {
    // Taken before the change of parent and even for a locked element; SetPostionCenter returns to
    // this point.
    StartPoint = Owner().Transform().Position();
    if (isDrangUp) PlayEffect(SoundType::Item_pickup);
    if (isLockDrang) return;
    // Picked up again while settling: the finger has it now.
    settle_.Kill();
    // The shake's completion checks this flag, so clearing it keeps an old refusal from moving the
    // element out of the finger's hold.
    settlesAfterShake_ = false;
    isBeingDragged_ = true;
    onBeginDrag.Invoke();
    SetDraggedLook(true);
    // Drawn above everything while it follows the finger.
    if (engine::Canvas* canvas = m_Canvas.Get()) {
        // Leaving the workspace container is also what tells OnEndDrag that the element still has
        // to be put back there.
        if (engine::Canvas* root = canvas->RootCanvas()) Owner().SetParent(&root->Owner(), true);
    }
    Owner().SetAsLastSibling();
}

void Element::OnDrag(engine::PointerEventData& data) {
    if (isLockDrang) return;
    if (isDrangUp) {
        const float scale = m_Canvas.Get() ? m_Canvas->ScaleFactor() : 1.0f;
        auto& rect = Owner().Transform();
        // The pointer delta is in screen pixels: at a canvas scale of 1.5, a move of 30 pixels
        // shifts the element by 20 units.
        rect.SetAnchoredPosition(rect.AnchoredPosition() + data.delta / (scale > 0 ? scale : 1.0f));
        if (TriedMarks* marks = TriedMarks::Of(controller.Get()); marks && IsDoneTut()) {
            const engine::UiSystem* ui = engine::UiSystem::Current();
            marks->Hover(*this, ui ? ui->ScreenToCanvas(data.position) : data.position);
        }
        return;
    }
    // The first move of an element coming out of the menu: a quick sideways flick turns the page,
    // anything else lifts the element.
    const engine::Vec2 v = data.position - data.press_position;
    const float m = v.Length();
    // A move of almost no length gives a zero direction, which avoids dividing by zero and never
    // turns the page.
    const engine::Vec2 u = m > 0.00001f ? v / m : engine::Vec2{};
    const int h = static_cast<int>(std::nearbyint(u.x));  // halves go to the even neighbour
    GameController* game = controller.Get();
    engine::ScrollSnap* snap = game ? game->ScrollSnap() : nullptr;
    // A flick to the right (h is 1) needs a page before this one, a flick to the left a page after
    // it; otherwise the element is lifted.
    const bool canTurn = snap && ((h == 1 && !snap->IsFirstPage()) || (h == -1 && !snap->IsLastPage()));
    // The move must be more than twice as wide as it is high. A move of (40, 10) has the direction
    // (0.97, 0.24), and 0.49 exceeds 0.24, so it turns the page; (40, 30) gives (0.8, 0.6), and
    // 0.4 is below 0.6, so it lifts.
    if (canTurn && m > kSwipeMinimumPixels && std::fabs(0.5f * u.x) > std::fabs(u.y)) {
        game->FakeScrolling(h);
        engine::Destroy(&Owner());
        return;
    }
    const engine::UiSystem* ui = engine::UiSystem::Current();
    const engine::Vec2 point = ui ? ui->ScreenToCanvas(data.position) : data.position;
    const float z = Owner().Transform().Position().z;
    // The element jumps to the pointer once; with isDrangUp set just after, later moves take the
    // branch above and add only the delta.
    Owner().Transform().SetPosition({point.x, point.y, z});
    SetDragUp(true);
    PlayEffect(SoundType::Item_pickup);
}

void Element::OnEndDrag(engine::PointerEventData& /*data*/) {
    // Cleared before the lock check, because an element can be locked in the middle of a drag and
    // must not stay marked as dragged.
    isBeingDragged_ = false;
    if (TriedMarks* marks = TriedMarks::Of(controller.Get())) marks->EndHover();
    if (isLockDrang) return;
    PlayEffect(SoundType::Item_drop);
    SetDraggedLook(false);
    GameController* game = controller.Get();
    if (!IsDoneTut()) {
        // A one-time request to undo this drag: the flag is cleared as it is used.
        if (isRessetPostionInTuT) {
            isRessetPostionInTuT = false;
            SetPostionCenter();
        }
        GodController* god = game ? game->godController.Get() : nullptr;
        if (god && god->isStep8Tut) god->SetUpGameMouseTuT8();
        const TypeElement type = Type();
        if (type == TypeElement::Tier00_T01_Air) {
            LockClick(true);
            LockDrang(true);
            if (god) god->Step3Tut(Owner());
        } else if ((type == TypeElement::Tier00_T02_Earth || type == TypeElement::Tier00_T03_Fire) && isDrangUp) {
            LockClick(false);
            LockDrang(false);
            engine::Destroy(&Owner());
            // The element is being destroyed, so nothing below may put it back on the workspace.
            return;
        }
    }
    if (!isDrangUp) return;
    engine::GameObject* workspace = transformElementClone.Get();
    // Already under the workspace when something put it back during the drop, such as
    // SetPostionCenter; that place is kept.
    if (!workspace || Owner().Parent() == workspace) return;
    Owner().SetParent(workspace, true);
    // An element let go over the menu or a bar would cover what lies there; it stays at the
    // workspace's edge instead.
    const engine::Rect bounds = workspace->Transform().WorldRect();
    const engine::Vec2 size = Owner().Transform().WorldRect().Size();
    engine::Vec3 position = Owner().Transform().Position();
    // Half the element's size is kept inside each edge. For a workspace from 0 to 1000 and an
    // element 100 wide, the centre stays within 50 to 950, so a drop at 980 ends at 950.
    const float minX = bounds.x + size.x / 2, maxX = bounds.x + bounds.w - size.x / 2;
    const float minY = bounds.y + size.y / 2, maxY = bounds.y + bounds.h - size.y / 2;
    position.x = std::fmin(std::fmax(position.x, minX), maxX);
    position.y = std::fmin(std::fmax(position.y, minY), maxY);
    Owner().Transform().SetPosition(position);
    // Let go over others: it slides to the nearest free place (a refused one first shakes).
    if (!settlesAfterShake_) SettleOnWorkspace(true);
}

// Runs on the element below, with the dragged one taken from the event. It ends in one of three
// ways outside the tutorial's special cases: the dragged element is removed over the menu, the two
// merge, or the pair is refused.
void Element::OnDrop(engine::PointerEventData& data) {
    engine::GameObject* draggedObject = data.DraggedObject();
    if (!draggedObject || draggedObject == &Owner()) return;
    Element* dragged = draggedObject->GetComponent<Element>();
    if (!dragged) return;
    GameController* game = controller.Get();
    if (!game) return;
    if (TriedMarks* marks = TriedMarks::Of(game)) marks->EndHover();
    if (!IsDoneTut()) {
        if (dragged->isLockDrang) return;
        if (dragged->Type() == TypeElement::Tier01_T01_Dust) {
            // During the tutorial Dust is not merged but goes back to where its drag began.
            dragged->SetPostionCenter();
            return;
        }
    }
    // Dropped onto an element resting in the menu: the dragged one goes away.
    if (draggedObject->CompareTag(kTagElement) && Owner().CompareTag(kTagElementHolder)) {
        // Taken off the list before it is destroyed, so the list keeps no entry for an element
        // that is gone.
        std::erase_if(game->ListElement, [dragged](const engine::Handle<Element>& e) { return e.Get() == dragged; });
        engine::Destroy(draggedObject);
        return;
    }
    const Recipe recipe(Type(), dragged->Type());
    const ElementData* result = nullptr;
    // When the merge is not allowed, result may still name what the pair would make; Refuse uses
    // it for the marker.
    if (game->CanMerge(recipe, result)) {
        game->Merge(*this, *dragged, *result, recipe);
        return;
    }
    if (!IsDoneTut()) return;
    // The refused pair is remembered by its two ids.
    if (PrefabDatas* datas = PrefabDatas::I()) datas->triedPairs.Remember(recipe.id1, recipe.id2);
    Refuse(*dragged, result);
}

void Element::Refuse(Element& dragged, const ElementData* result) {
    GameController* game = controller.Get();
    // Without a result there is nothing to show, so the pair only shakes and reddens.
    if (result && game && game->ElementMergeFail) {
        engine::GameObject* parent = Owner().Parent();
        if (auto* marker = engine::Spawn(*game->ElementMergeFail, parent)) {
            engine::GameObject& object = marker->Owner();
            const engine::Vec3 start = Owner().Transform().LocalPosition();
            object.Transform().SetLocalPosition(start);
            marker->Init(*result);
            engine::Handle<engine::GameObject> handle(&object);
            engine::TweenLocalMove(object, {start.x, start.y + kMarkerRise, start.z}, kMarkerRiseSeconds)
                .OnComplete([handle] {
                    // Held by a handle, because the marker may be gone before its rise ends.
                    if (engine::GameObject* gone = handle.Get()) engine::Despawn(gone, kMarkerStaySeconds);
                });
        }
    }
    engine::Handle<Element> moved(&dragged);
    // Set during the drop so that OnEndDrag, which follows, leaves the settling to the end of the
    // shake. Sliding at the same time would have two tweens moving one element.
    dragged.settlesAfterShake_ = true;
    engine::ShakeAnchorPos(dragged.Owner(), kShakeSeconds, RefusalShake()).OnComplete([moved] {
        Element* element = moved.Get();
        if (!element || !element->settlesAfterShake_) return;
        element->settlesAfterShake_ = false;
        // A new drag may have begun meanwhile; the element then settles when that drag ends.
        if (!element->isBeingDragged_) element->SettleOnWorkspace(true);
    });
    engine::ShakeAnchorPos(Owner(), kShakeSeconds, RefusalShake());
    dragged.FlashRefusal();
    FlashRefusal();
}

engine::Vec3 Element::RestingPosition() const {
    // During a slide the target counts and not the passing position, so callers see the place the
    // element is about to take.
    return settle_.IsActive() ? settleTo_ : Owner().Transform().LocalPosition();
}

void Element::SettleOnWorkspace(bool slide) {
    engine::GameObject* workspace = transformElementClone.Get();
    if (!workspace || Owner().Parent() != workspace) return;
    // Stopped before the position is read, so an older slide cannot go on pulling the element
    // towards its former target.
    settle_.Kill();
    const engine::Vec3 from = Owner().Transform().LocalPosition();
    const engine::Vec2 place = FreePlaceFor(*this, {from.x, from.y});
    const engine::Vec3 to{place.x, place.y, from.z};
    // The place found is the one it already has, so no tween is started.
    if (to.x == from.x && to.y == from.y) return;
    if (!slide) {
        Owner().Transform().SetLocalPosition(to);
        return;
    }
    engine::GameObject* object = &Owner();
    // Must be set with the tween, since RestingPosition returns it for as long as settle_ is
    // active.
    settleTo_ = to;
    settle_ = engine::TweenValue(
                  0, 1, kSettleSeconds,
                  [object, from, to](float t) {
                      // A straight line between the two places: from x 100 to 200, a t of 0.25
                      // gives 125. The depth stays as it was.
                      object->Transform().SetLocalPosition(
                          {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z});
                  },
                  object)
                  .SetEase(engine::Ease::OutQuad);
}

void Element::FlashRefusal() {
    ElementIconImage* icon = m_IconImage.Get();
    if (!icon) return;
    // The icon reddens with the shake and clears as it settles.
    const engine::Color flash = theme::kRefusalFlash;
    engine::TweenValue(
        1, 0, kShakeSeconds,
        [icon, flash](float amount) {
            // Blends white with the flash colour by its alpha. With alpha 0.5 and pure red, the
            // full amount gives (1, 0.5, 0.5), and an amount of 0 gives white, the untinted icon.
            const float keep = 1 - flash.a * amount;
            icon->SetTint({keep + flash.r * flash.a * amount, keep + flash.g * flash.a * amount,
                           keep + flash.b * flash.a * amount, 1});
        },
        icon);
}

// Called for each spawned marker, so icon and name are both set anew; the icon lookup does not
// depend on m_IconImage being filled.
void ElementMergeFail::Init(const ElementData& data) {
    if (ElementIconImage* icon = m_IconImage.Get() ? m_IconImage.Get() : GetComponent<ElementIconImage>())
        icon->SetIcon(data.icon);
    Owner().SetName(data.name);
}

}  // namespace Little
