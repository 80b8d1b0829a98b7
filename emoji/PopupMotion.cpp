/*
 * Opens and closes a popup through its kit::PopupPanel when it has one, else by switching the
 * object on, in front of its siblings, or off.
 */
#include "emoji/PopupMotion.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "kit/PopupPanel.h"

namespace Emoji::PopupMotion {

void Open(engine::GameObject& popup, engine::GameObject* /*card*/) {
    if (kit::PopupPanel* panel = popup.GetComponent<kit::PopupPanel>()) {
        panel->Open();
    } else {
        popup.SetActive(true);
        popup.SetAsLastSibling();
    }
}

void Close(engine::GameObject& popup, engine::GameObject* /*card*/) {
    if (kit::PopupPanel* panel = popup.GetComponent<kit::PopupPanel>()) {
        // A panel that is not open is left alone, so a repeated Close does not start a second
        // closing.
        if (panel->IsOpen()) panel->Close();
    } else {
        popup.SetActive(false);
    }
}

}  // namespace Emoji::PopupMotion
