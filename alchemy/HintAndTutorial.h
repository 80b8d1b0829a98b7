#pragma once

#include <functional>

#include "alchemy/ElementIcon.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class GameObject;
}

namespace Little {

class ElementIconImage;

// The hint cooldown button; the countdown and its completion action.
class ButtonCooldown final : public engine::Behaviour<ButtonCooldown> {
  public:
    std::function<void()> actionAutofill;
    void SetUp(std::function<void()> action) { actionAutofill = std::move(action); }
};

// The hint strip a + b = c in the level bar's place.
class HintShowGamePlay final : public engine::Behaviour<HintShowGamePlay> {
  public:
    engine::Handle<ElementIconImage> iconsElement;
    engine::Handle<ElementIconImage> iconsElement1;
    engine::Handle<ElementIconImage> IconNewElement;
    void Show(const ElementIcon& spriteElement1, const ElementIcon& spriteElement2,
              const ElementIcon& spriteNewElement3);
};

// The hint popup.
class PopupHint final : public engine::Behaviour<PopupHint> {
  public:
    void ActiionButtonHint();
};

// The God character who leads the tutorial.
class GodController final : public engine::Behaviour<GodController> {
  public:
    bool isStep2Tut = false;
    bool isStep3Tut = false;
    bool isStep5Tut = false;
    bool isStep6Tut = false;
    bool isStep8Tut = false;

    void ShowTuT();
    void Step3Tut(engine::GameObject& elementAri);
    void Step5Tut();
    void Step6Tut();
    void Step8Tut();
    void EndTuT();
    void SetUpGameMouseTuT8();
};

}  // namespace Little
