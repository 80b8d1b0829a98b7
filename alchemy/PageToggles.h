#pragma once

#include <vector>

#include "platform/engine/object.h"

namespace engine {
class GameObject;
class Toggle;
class ToggleGroup;
}  // namespace engine

namespace Little {

// Adds the dot of one more page to a page view's row of toggles: a copy of `dotTemplate` in
// `group`, on only when it is the row's first (later dots come in off, so adding pages never moves
// the selection), recorded in `dots`. Nothing is added while the template or the group is missing.
void AddPageToggle(const engine::Handle<engine::Toggle>& dotTemplate,
                   const engine::Handle<engine::ToggleGroup>& group,
                   std::vector<engine::Handle<engine::GameObject>>& dots);

}  // namespace Little
