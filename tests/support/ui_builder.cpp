/*
 * Builds the canvases, boxes and images that tests lay out, and turns a missing object or
 * component into a message on stderr and an abort.
 */
#include "tests/support/ui_builder.h"

#include <cstdio>
#include <cstdlib>

#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"

namespace engine {

GameObject* MakeCanvas(const std::string& name, GameObject* parent) {
    GameObject* canvas = GameObject::Create(name, parent);
    canvas->AddComponent<Canvas>()->FitToCanvas({1080, 1920});
    return canvas;
}

GameObject* MakeBox(GameObject* parent, const std::string& name, const Rect& rect) {
    GameObject* box = GameObject::Create(name, parent);
    // Both anchors sit on the parent's lower-left corner, so the size delta is the full size and
    // the position is that of the pivot, the centre: {100, 1000, 400, 200} becomes 400 x 200 at
    // (300, 1100).
    box->Transform().SetAnchors({0, 0}, {0, 0});
    box->Transform().SetPivot({0.5f, 0.5f});
    box->Transform().SetSizeDelta(rect.Size());
    box->Transform().SetAnchoredPosition(rect.Center());
    return box;
}

GameObject* MakeImageBox(GameObject* parent, const std::string& name, const Rect& rect, Color color) {
    GameObject* box = MakeBox(parent, name, rect);
    box->AddComponent<Image>()->SetColor(color);
    return box;
}

// A null object gives null here instead of an abort, so the caller checks the result.
Image* ImageOf(GameObject* object) {
    return object ? object->GetComponent<Image>() : nullptr;
}

GameObject& Must(GameObject* object, const char* what) {
    if (!object) {
        std::fprintf(stderr, "test support: %s does not exist\n", what);
        std::abort();
    }
    return *object;
}

void MissingComponent(const char* what) {
    std::fprintf(stderr, "test support: %s is missing\n", what);
    std::abort();
}

}  // namespace engine
