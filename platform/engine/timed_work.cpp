#include "platform/engine/timed_work.h"

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace engine::detail {

OwnerRef::OwnerRef(const EngineObject* object) {
    if (!object) return;
    id_ = object->Id();
    if (dynamic_cast<const Component*>(object)) {
        kind_ = OwnerKind::Component;
    } else if (dynamic_cast<const GameObject*>(object)) {
        kind_ = OwnerKind::Object;
    } else {
        kind_ = OwnerKind::Other;
    }
}

EngineObject* OwnerRef::Live() const {
    if (kind_ == OwnerKind::None) return nullptr;
    EngineObject* object = ResolveObject(id_);
    if (!object) return nullptr;
    switch (kind_) {
        case OwnerKind::Component:
            return static_cast<Component*>(object)->IsDestroyPending() ? nullptr : object;
        case OwnerKind::Object:
            return static_cast<GameObject*>(object)->IsDestroyPending() ? nullptr : object;
        default:
            return object;
    }
}

GameObject* OwnerRef::Object() const {
    if (kind_ != OwnerKind::Component && kind_ != OwnerKind::Object) return nullptr;
    EngineObject* object = ResolveObject(id_);
    if (!object) return nullptr;
    return kind_ == OwnerKind::Component ? &static_cast<Component*>(object)->Owner()
                                         : static_cast<GameObject*>(object);
}

bool OwnerRef::IsIn(const GameObject& subtree) const {
    const GameObject* object = Object();
    return object && (object == &subtree || object->IsChildOf(&subtree));
}

}  // namespace engine::detail
