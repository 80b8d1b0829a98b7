#pragma once

namespace engine {
class GameObject;
}

namespace kit {

// The look kit's pieces side by side in both themes (Emoji above, Alchemy below), for looking at
// them on screen and in headless screenshots. Part of the widget gallery (--gallery), shown by
// its "Kit" button. Names to drive it by:
//   KitGallery/Emoji/..., KitGallery/Alchemy/...   each side's pieces (Primary, Secondary,
//       Disabled, Home, Settings, Library, Slot0..2, Dots, Panel, Spinner, OpenPopup, Toast, Iris)
//   KitGallery/Emoji/Popup, KitGallery/Alchemy/Popup  their popups
//   KitGallery/Back                                  back to the widget gallery
//   KitGallery/Iris                                  the cover with a hole the Iris buttons run
// Hidden at first; returns its root canvas.
engine::GameObject* BuildKitGallery();

}  // namespace kit
