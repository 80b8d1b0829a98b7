#include "alchemy/HintAndTutorial.h"

#include "alchemy/ElementIconImage.h"
#include "platform/engine/game_object.h"

namespace Little {

void HintShowGamePlay::Show(const ElementIcon& spriteElement1, const ElementIcon& spriteElement2,
                            const ElementIcon& spriteNewElement3) {
    if (ElementIconImage* icon = iconsElement.Get()) icon->SetIcon(spriteElement1);
    if (ElementIconImage* icon = iconsElement1.Get()) icon->SetIcon(spriteElement2);
    if (ElementIconImage* icon = IconNewElement.Get()) icon->SetIcon(spriteNewElement3);
    Owner().SetActive(true);
}

// The hint search and the guided tutorial come with the hint popup and the God character; until
// then these steps have nothing to show.
void PopupHint::ActiionButtonHint() {}
void GodController::ShowTuT() {}
void GodController::Step3Tut(engine::GameObject& /*elementAri*/) {}
void GodController::Step5Tut() {}
void GodController::Step6Tut() {}
void GodController::Step8Tut() {}
void GodController::EndTuT() {}
void GodController::SetUpGameMouseTuT8() {}

}  // namespace Little
