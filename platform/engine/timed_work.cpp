/*
 * Records once what kind of engine object owns a piece of timed work, then uses that kind to find
 * the owner's game object by id and to test whether it lies in a subtree.
 */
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

GameObject* OwnerRef::Object() const {
    if (kind_ != OwnerKind::Component && kind_ != OwnerKind::Object) return nullptr;
    EngineObject* object = ResolveObject(id_);
    if (!object) return nullptr;
    // The static casts rely on the recorded kind, so code that passes a kind directly must pass
    // the right one.
    return kind_ == OwnerKind::Component ? &static_cast<Component*>(object)->Owner()
                                         : static_cast<GameObject*>(object);
}

bool OwnerRef::IsIn(const GameObject& subtree) const {
    const GameObject* object = Object();
    return object && (object == &subtree || object->IsChildOf(&subtree));
}

}  // namespace engine::detail
