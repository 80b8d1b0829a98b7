#include "platform/engine/rect_transform.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace engine {

// Without a parent the rect is empty, so anchors add nothing and the size equals the size delta.
Rect RectTransform::ParentRect() const {
    if (GameObject* parent = owner_->Parent()) return parent->Transform().LocalRect();
    return {};
}

// Equal anchors have no span, which keeps the size independent of the parent. Rotation, scale and
// z are left alone.
void RectTransform::Place(Vec2 anchor, Vec2 anchored_position, Vec2 size, Vec2 pivot) {
    anchor_min_ = anchor;
    anchor_max_ = anchor;
    anchored_position_ = anchored_position;
    size_delta_ = size;
    pivot_ = pivot;
}

// The pivot is kept; the rect covers the parent for any pivot, since the reference point shifts
// along with it.
void RectTransform::Stretch() {
    anchor_min_ = {0, 0};
    anchor_max_ = {1, 1};
    anchored_position_ = {};
    size_delta_ = {};
}

// With a parent 200 wide, anchors 0 to 1, size delta -20 and pivot 0.5, the width is 180 and x is
// -90.
Rect RectTransform::LocalRect() const {
    Vec2 span = (anchor_max_ - anchor_min_).Scale(ParentRect().Size());
    Vec2 size = span + size_delta_;
    return {-size.x * pivot_.x, -size.y * pivot_.y, size.x, size.y};
}

void RectTransform::SetSize(Vec2 size) {
    Vec2 span = (anchor_max_ - anchor_min_).Scale(ParentRect().Size());
    // For a span of 200 and a requested 150 the delta is -50. With stretched anchors the size
    // changes again when the parent is resized.
    size_delta_ = size - span;
}

Vec3 RectTransform::LocalPosition() const {
    Rect parent = ParentRect();
    // The anchors lerped by the pivot, as a point of the parent's rect.
    Vec2 anchor_point{anchor_min_.x + (anchor_max_.x - anchor_min_.x) * pivot_.x,
                      anchor_min_.y + (anchor_max_.y - anchor_min_.y) * pivot_.y};
    // A centred parent of 200 x 100 starts at (-100, -50), so anchors at (1, 1) give the reference
    // (100, 50); an anchored position of (-10, -10) then yields (90, 40).
    Vec2 reference = parent.Min() + anchor_point.Scale(parent.Size());
    return Vec3(reference + anchored_position_, local_z_);
}

void RectTransform::SetLocalPosition(Vec3 position) {
    Vec3 current = LocalPosition();
    // Shifts by the difference, so the anchors' share of the position need not be solved for.
    anchored_position_ += position.XY() - current.XY();
    local_z_ = position.z;
}

Affine2 RectTransform::LocalMatrix() const {
    return Affine2::TRS(LocalPosition().XY(), rotation_z_, {local_scale_.x, local_scale_.y});
}

Affine2 RectTransform::LocalToWorld() const {
    Affine2 matrix = LocalMatrix();
    for (GameObject* parent = owner_->Parent(); parent; parent = parent->Parent()) {
        // The parent goes on the left, so the child's own transform is applied first.
        matrix = parent->Transform().LocalMatrix() * matrix;
    }
    return matrix;
}

Vec3 RectTransform::Position() const {
    float z = local_z_;
    for (GameObject* parent = owner_->Parent(); parent; parent = parent->Parent())
        z += parent->Transform().local_z_;
    // The pivot is the local origin, hence (0, 0). Depth is a plain sum that scale does not
    // affect.
    return Vec3(LocalToWorld().Apply({0, 0}), z);
}

void RectTransform::SetPosition(Vec3 position) {
    Vec2 local = position.XY();
    float parent_z = 0;
    if (GameObject* parent = owner_->Parent()) {
        // Local positions are measured in the parent's space, so the parent's inverse is used, not
        // this object's own.
        local = parent->Transform().InverseTransformPoint(position.XY());
        parent_z = parent->Transform().Position().z;
    }
    SetLocalPosition(Vec3(local, position.z - parent_z));
}

Vec2 RectTransform::LossyScale() const {
    Vec2 scale{local_scale_.x, local_scale_.y};
    for (GameObject* parent = owner_->Parent(); parent; parent = parent->Parent()) {
        scale = scale.Scale({parent->Transform().local_scale_.x, parent->Transform().local_scale_.y});
    }
    return scale;
}

float RectTransform::WorldRotationZ() const {
    float rotation = rotation_z_;
    for (GameObject* parent = owner_->Parent(); parent; parent = parent->Parent()) {
        rotation += parent->Transform().rotation_z_;
    }
    // Not wrapped: 200 inside 200 gives 400 degrees.
    return rotation;
}

Rect RectTransform::WorldRect() const { return LocalToWorld().ApplyToBounds(LocalRect()); }

}  // namespace engine
