#pragma once

#include <functional>
#include <vector>

#include "alchemy/ElementData.h"
#include "alchemy/ElementIcon.h"
#include "alchemy/TypeElement.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Little {

class ElementIconImage;

// The hint button while it waits: a ring that turns and the seconds left, at most 8 s, until an
// interstitial is ready (or ads are off); then its completion action shows the hint-ready button.
class ButtonCooldown final : public engine::Behaviour<ButtonCooldown> {
  public:
    engine::Handle<engine::Image> imageCooldown;
    engine::Handle<engine::Text> textCooldown;
    bool isCooldown = false;
    float cooldownTime = 8;
    float cooldownTimer = 0;
    std::function<void()> actionAutofill;

    void SetUp(std::function<void()> action) { actionAutofill = std::move(action); }
    bool UseSpell();
    void ApplyCooldown();

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    void Autofill();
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

// The hint popup: it asks, then reveals a pair the player can make now but has not found.
class PopupHint final : public engine::Behaviour<PopupHint> {
  public:
    static inline constexpr const char* stringNeedHint = "NEED A HINT?";
    static inline constexpr const char* stringHint = "HINT";
    // Recent hints kept before the list starts again.
    static inline constexpr std::size_t kRecentHints = 10;

    engine::Handle<ElementIconImage> iconsElement;
    engine::Handle<ElementIconImage> iconsElement1;
    engine::Handle<ElementIconImage> IconElementMerge;
    engine::Handle<engine::Text> txtName1;
    engine::Handle<engine::Text> txtName2;
    engine::Handle<engine::Text> txtName3;
    engine::Handle<engine::GameObject> IconAsk;
    engine::Handle<engine::GameObject> IconAsk1;
    engine::Handle<engine::GameObject> IconAsk2;
    engine::Handle<engine::GameObject> ShowIcon;
    engine::Handle<engine::GameObject> ShowIcon1;
    engine::Handle<engine::GameObject> ShowIcon2;
    engine::Handle<engine::Text> txtHint;
    engine::Handle<engine::Button> btnShowHint;
    engine::Handle<engine::Button> btnOkay;
    engine::Handle<engine::Button> btnX;
    std::vector<TypeElement> listTypeElementsHint;

    void BtnShowHint();
    void OnClickClose();
    void OnClickOkay();
    void Show(const ElementData& Element1, const ElementData& Element2, const ElementData& ElementMerge);
    // The hint search; true when it revealed one.
    bool ActiionButtonHint();

  protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace Little
