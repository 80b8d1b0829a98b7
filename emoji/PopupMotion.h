#pragma once

namespace engine {
class GameObject;
}

// The mode's popups open and close through the look kit's popup motion; a plain object without it
// is simply shown or hidden.
namespace Emoji::PopupMotion {

void Open(engine::GameObject& popup, engine::GameObject* card);
void Close(engine::GameObject& popup, engine::GameObject* card);

}  // namespace Emoji::PopupMotion
