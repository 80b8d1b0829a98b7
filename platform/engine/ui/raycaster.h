#pragma once

#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ui/viewport.h"

namespace engine {

class GameObject;
class Graphic;
class World;

struct RaycastHit {
    Graphic* graphic = nullptr;
    GameObject* object = nullptr;
};

// Hit testing in draw order: the first hit is the top-most graphic that accepts hits at the
// point (raycast target on, inside its rect, its own hit shape, and every raycast filter on it
// and its ancestors agreeing: canvas groups, rect masks, custom filters).
std::vector<RaycastHit> RaycastAll(const World& world, const Viewport& viewport, Vec2 screen_point);
GameObject* RaycastTop(const World& world, const Viewport& viewport, Vec2 screen_point);

// The filter walk for one graphic's object, exposed for tests and for widgets that need it.
bool PassesRaycastFilters(const GameObject& object, Vec2 screen_point, const Viewport& viewport);

}  // namespace engine
