#include "emoji/PlayWidgets.h"

#include <cmath>

#include "emoji/GameController.h"
#include "emoji/ModeCalls.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout.h"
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
    if (size.x <= 0 || size.y <= 0) return;
    const float a = size.x / 6;
    const float b = size.y / 3;
    float side = 0;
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
    if (!handedOver_ && std::fabs(data.delta.x) > std::fabs(data.delta.y)) {
        ScrollRect::OnDrag(data);
        return;
    }
    // Mostly upward: the piece under the finger takes the drag and lifts itself out of the menu.
    if (HandDragTo(data.CurrentObject(), data)) handedOver_ = true;
}

void MyScrollRect::OnEndDrag(engine::PointerEventData& data) {
    ScrollRect::OnEndDrag(data);
    handedOver_ = false;
}

}  // namespace Emoji
