#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ui/draw_list.h"

namespace engine {

class Canvas;
class Component;
class GameObject;
class Graphic;
class RectTransform;
class World;

// What a component is to the UI, worked out once per component type and cached, so walks over
// large screens do not pay a chain of dynamic casts per component.
enum UiKind : std::uint8_t {
    kGraphic = 1,
    kCanvasGroup = 2,
    kRectMask = 4,
    kCanvas = 8,
    kLayoutController = 16,
    kRaycastFilter = 32,
};
std::uint8_t Classify(const Component& component);

// The same formulas as RectTransform, from a parent rect the walk already knows (the transform's
// own accessors climb to the root each time).
Rect LocalRectIn(const RectTransform& transform, Vec2 parent_size);
Affine2 LocalMatrixIn(const RectTransform& transform, const Rect& parent_rect);

struct VisitedGraphic {
    Graphic* graphic = nullptr;
    Affine2 matrix;  // local to canvas
    Rect local_rect;
    float alpha = 1;
    std::int32_t clip = -1;  // index in the draw list, when one is being built
    bool clipped = false;
    Rect clip_rect;  // canvas units, when clipped
};

// Root canvases of the world in draw order (sort order, then scene order).
std::vector<Canvas*> RootCanvases(const World& world);

// Visits every enabled graphic of every active object under the root canvases, in draw order.
// With a draw list, clips are added to it as rect masks are entered.
using GraphicVisitor = void (*)(void* context, const VisitedGraphic& graphic);
void WalkGraphics(const World& world, Vec2 canvas_size, DrawList* clips, GraphicVisitor visitor,
                  void* context);

}  // namespace engine
