#pragma once

namespace engine {
class GameObject;
}

// How the mode's popups come and go: the dim and card appear at once and the card grows from 0.85
// to 1 with a small overshoot; closing shrinks it away quickly and then hides the popup.
namespace Emoji::PopupMotion {

void Open(engine::GameObject& popup, engine::GameObject* card);
void Close(engine::GameObject& popup, engine::GameObject* card);

}  // namespace Emoji::PopupMotion
