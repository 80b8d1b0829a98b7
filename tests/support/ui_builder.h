#pragma once

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace engine {

class Image;

// Small scene-building helpers for tests and fixtures. Rects are given in the parent's space
// from its lower-left corner (canvas units, y up), which is how a test thinks about a layout.
GameObject* MakeCanvas(const std::string& name = "Canvas", GameObject* parent = nullptr);
GameObject* MakeBox(GameObject* parent, const std::string& name, const Rect& rect_in_parent);
// A box with an Image of `color`.
GameObject* MakeImageBox(GameObject* parent, const std::string& name, const Rect& rect_in_parent,
                         Color color = Color::White());
Image* ImageOf(GameObject* object);

// The object a test is sure exists; a missing one stops the test run with its name, so later
// lines never dereference null.
GameObject& Must(GameObject* object, const char* what = "object");
[[noreturn]] void MissingComponent(const char* what);
template <class T>
T& MustHave(GameObject* object, const char* what = "component") {
    T* component = Must(object, what).GetComponent<T>();
    if (!component) MissingComponent(what);
    return *component;
}

}  // namespace engine
