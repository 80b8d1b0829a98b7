/*
 * Nudges an idle player, wipes the workspace, fits the menu grid and splits menu drags between
 * paging and lifting a piece. The widgets share no state with each other. The idle nudge and the
 * wipe leave their timing to the kit helpers, and the grid fit can run again at each layout pass.
 * The scroll view judges one drag event at a time until it hands the pointer to a piece, after
 * which it ignores the rest of that drag.
 */
#include "emoji/PlayWidgets.h"

#include <cmath>

#include "emoji/Element.h"
#include "emoji/GameController.h"
#include "emoji/ModeCalls.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout.h"
#include "platform/engine/ui/scroll_snap.h"
#include "platform/engine/world.h"
#include "kit/FillWipe.h"
#include "kit/IdleNudge.h"

namespace Emoji {

CheckUserInteraction* CheckUserInteraction::Instance = nullptr;

void CheckUserInteraction::Awake() {
    Instance = this;
    isCheckInteraction = false;
    if (wired_) return;
    wired_ = true;
    if (engine::Button* bubble = chatBubble.Get()) kit::WireNudgeBubble(*bubble, balloonRed);
}

void CheckUserInteraction::OnDestroy() {
    // Clears the pointer only if it still names this object, so a successor whose Awake ran before
    // this destruction stays registered.
    if (Instance == this) Instance = nullptr;
}

void CheckUserInteraction::HideUI() {
    kit::HideNudge(chatBubble.Get(), balloonRed.Get());
}

void CheckUserInteraction::Update() {
    if (kit::StepIdleClock(timeSinceLastInput, isCheckInteraction, maxIdleTime,
                           GetWorld().GetTime().DeltaTime())) {
        ModeCalls::PlaySound(SoundType::Bubble_chat);
        engine::StartSequence(this, kit::ShowNudgeBubble(chatBubble, balloonRed, bubbleSeconds));
    }
}

void UIBgClearWorkspace::OnEnable() {
    engine::Image* cover = imgBgClear.Get();
    if (!cover) return;
    kit::PlayFillWipe(
        *cover,
        [] {
            // The controller is looked up when the wipe reaches this step, not when it starts, so
            // a null one just skips the clearing.
            if (GameController* controller = GameController::Instance) controller->ClearAllElementClone();
        },
        Owner().Parent());
}

void SizeFitter::Start() {
    Fit();
}

void SizeFitter::Fit() {
    engine::GridLayoutGroup* grid = Owner().GetComponent<engine::GridLayoutGroup>();
    if (!grid) return;
    const engine::Vec2 size = Transform().Size();
    // A rect without a size yet would give zero or negative cells, so the grid keeps its settings
    // until a later layout pass.
    if (size.x <= 0 || size.y <= 0) return;
    const float a = size.x / 6;
    const float b = size.y / static_cast<float>(_rows > 0 ? _rows : 3);
    float side = 0;
    // The tighter axis decides the side. A 600 by 240 rect with three rows gives a = 100 and b =
    // 80, so the side is 80 - 12 = 68.
    if (a > b) {
        side = b - _space.y;
        grid->SetSpacing({a - b, _space.y});
    } else {
        side = a - _space.x;
        grid->SetSpacing({_space.x, b - a});
    }
    grid->SetCellSize({side, side});
}

void MyScrollRect::OnBeginDrag(engine::PointerEventData& data) {
    handedOver_ = false;
    ScrollRect::OnBeginDrag(data);
}

void MyScrollRect::OnDrag(engine::PointerEventData& data) {
    if (handedOver_) return;
    // Judged by this event's movement alone. Equal amounts count as vertical, so a drag that began
    // sideways can still end up with a piece.
    if (std::fabs(data.delta.x) > std::fabs(data.delta.y)) {
        ScrollRect::OnDrag(data);
        return;
    }
    engine::GameObject* current = data.CurrentObject();
    if (!current || current->GetComponent<engine::ScrollRect>()) return;
    // Mostly upward over a piece: the piece takes the rest of this drag. It begins its own drag (so
    // its slot refills and it leaves the page) and from now on the pointer's drag events go to it,
    // drop and end included; a piece only sent drag moves would float in its slot, never let go.
    if (Element* piece = current->GetComponentInParent<Element>()) {
        handedOver_ = true;
        // Both end calls come before the pointer changes hands, because the later end event goes
        // to the piece and would leave the page view in mid-drag.
        ScrollRect::OnEndDrag(data);
        if (auto* snap = GetComponent<engine::ScrollSnap>()) snap->OnEndDrag(data);
        data.pointer_drag = &piece->Owner();
        piece->OnBeginDrag(data);
        piece->OnDrag(data);
    }
}

void MyScrollRect::OnEndDrag(engine::PointerEventData& data) {
    if (handedOver_) {
        handedOver_ = false;
        return;
    }
    ScrollRect::OnEndDrag(data);
}

}  // namespace Emoji
