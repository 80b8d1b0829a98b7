#include "emoji/PopupMotion.h"

#include "platform/engine/game_object.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/tween.h"
#include "shell/Theme.h"

namespace Emoji::PopupMotion {

void Open(engine::GameObject& popup, engine::GameObject* card) {
    popup.SetActive(true);
    popup.SetAsLastSibling();
    if (!card) return;
    engine::KillTweens(card);
    card->Transform().SetLocalScale(theme::kPopupOpenFromScale);
    engine::TweenScale(*card, 1, theme::kPopupOpenSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetUpdate(engine::TimeMode::Unscaled);
}

void Close(engine::GameObject& popup, engine::GameObject* card) {
    // The popup stops taking taps at once; the card's shrink is only for the eye.
    popup.SetActive(false);
    if (card) {
        engine::KillTweens(card);
        card->Transform().SetLocalScale(1);
    }
}

}  // namespace Emoji::PopupMotion
