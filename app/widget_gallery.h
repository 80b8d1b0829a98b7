#pragma once

namespace engine {

class GameObject;

// A test screen with one of every widget, for looking at the renderer and for driving the
// pointer machinery from scripts (it is not a game screen). Names to drive it by:
//   Gallery/TapButton, Gallery/TapCount          a button and its counter
//   Gallery/Toggles/ToggleA..C, Gallery/ToggleState
//   Gallery/Pages (a page view), Gallery/PrevPage, Gallery/NextPage, Gallery/PageLabel
//   Gallery/GridView (a clipped vertical scroll view of cells)
//   Gallery/DragItem, Gallery/DropZone, Gallery/DropZone/DropLabel
//   Gallery/Mask/HoleTarget, Gallery/HoleCount  (a mesh overlay that lets taps through its hole)
//   Gallery/BurstButton, Gallery/Burst, Gallery/PanelButton, Gallery/Panel, Gallery/SoundButton
//   Gallery/KitButton                                  shows the look kit's page (app/kit_gallery.h)
// Returns the root canvas.
GameObject* BuildWidgetGallery();

}  // namespace engine
