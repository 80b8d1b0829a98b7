#include "emoji/PlayWidgets.h"

#include <cmath>

#include "emoji/GameController.h"
#include "emoji/ModeCalls.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/ui/widget_tweens.h"
#include "platform/engine/world.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout.h"
#include "platform/engine/ui/ui_system.h"

namespace Emoji {

CheckUserInteraction* CheckUserInteraction::Instance = nullptr;

void CheckUserInteraction::Awake() {
    Instance = this;
    isCheckInteraction = false;
    if (wired_) return;
    wired_ = true;
    engine::Handle<CheckUserInteraction> self(this);
    if (engine::Button* bubble = chatBubble.Get()) {
        bubble->OnClick().AddListener([self] {
            CheckUserInteraction* check = self.Get();
            if (!check) return;
            if (engine::GameObject* dot = check->balloonRed.Get()) dot->SetActive(true);
            if (engine::Button* button = check->chatBubble.Get()) button->Owner().SetActive(false);
        });
    }
}

void CheckUserInteraction::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CheckUserInteraction::HideUI() {
    if (engine::GameObject* dot = balloonRed.Get()) dot->SetActive(false);
    if (engine::Button* bubble = chatBubble.Get()) bubble->Owner().SetActive(false);
}

void CheckUserInteraction::Update() {
    const engine::UiSystem* ui = engine::UiSystem::Current();
    if (ui && ui->AnyInputDown()) {
        timeSinceLastInput = 0;
        isCheckInteraction = false;
        return;
    }
    if (timeSinceLastInput < maxIdleTime) timeSinceLastInput += GetWorld().GetTime().DeltaTime();
    if (timeSinceLastInput > maxIdleTime && !isCheckInteraction) {
        isCheckInteraction = true;
        ModeCalls::PlaySound(SoundType::Bubble_chat);
        engine::StartSequence(this, ShowBubble());
    }
}

engine::Sequence CheckUserInteraction::ShowBubble() {
    if (engine::Button* bubble = chatBubble.Get()) bubble->Owner().SetActive(true);
    co_await engine::WaitForSeconds(bubbleSeconds);
    engine::Button* bubble = chatBubble.Get();
    if (bubble && bubble->Owner().ActiveSelf()) {
        if (engine::GameObject* dot = balloonRed.Get()) dot->SetActive(true);
    }
    if (bubble) bubble->Owner().SetActive(false);
}

void UIBgClearWorkspace::OnEnable() {
    engine::Image* cover = imgBgClear.Get();
    if (!cover) return;
    cover->SetFillAmount(0);
    engine::GameObject* parent = Owner().Parent();
    engine::Handle<engine::Image> coverHandle(cover);
    engine::Handle<engine::GameObject> parentHandle(parent);
    engine::TweenFillAmount(*cover, 1, 0.8).OnComplete([coverHandle, parentHandle] {
        if (GameController* controller = GameController::Instance) controller->ClearAllElementClone();
        engine::Image* image = coverHandle.Get();
        if (!image) return;
        engine::TweenFillAmount(*image, 0, 0.3).OnComplete([parentHandle] {
            if (engine::GameObject* wipe = parentHandle.Get()) wipe->SetActive(false);
        });
    });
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
