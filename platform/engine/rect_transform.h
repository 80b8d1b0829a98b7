#pragma once

#include "platform/engine/math.h"

namespace engine {

class GameObject;

// Layout rectangle every object carries. Positions are in canvas units, y up. The pivot's place in
// the parent is the anchor reference point (the anchors lerped by the pivot inside the parent's
// rect) plus the anchored position; the size is the anchors' span plus the size delta.
class RectTransform {
  public:
    explicit RectTransform(GameObject* owner) : owner_(owner) {}

    Vec2 AnchorMin() const { return anchor_min_; }
    Vec2 AnchorMax() const { return anchor_max_; }
    Vec2 AnchoredPosition() const { return anchored_position_; }
    Vec2 SizeDelta() const { return size_delta_; }
    Vec2 Pivot() const { return pivot_; }
    Vec3 LocalScale() const { return local_scale_; }
    float LocalRotationZ() const { return rotation_z_; }
    float LocalZ() const { return local_z_; }

    void SetAnchorMin(Vec2 v) { anchor_min_ = v; }
    void SetAnchorMax(Vec2 v) { anchor_max_ = v; }
    void SetAnchors(Vec2 min, Vec2 max) {
        anchor_min_ = min;
        anchor_max_ = max;
    }
    void SetAnchoredPosition(Vec2 v) { anchored_position_ = v; }
    void SetSizeDelta(Vec2 v) { size_delta_ = v; }
    void SetPivot(Vec2 v) { pivot_ = v; }
    void SetLocalScale(Vec3 v) { local_scale_ = v; }
    void SetLocalScale(float uniform) { local_scale_ = {uniform, uniform, uniform}; }
    void SetLocalRotationZ(float degrees) { rotation_z_ = degrees; }
    void SetLocalZ(float z) { local_z_ = z; }

    // Sets anchors, pivot, position and size in one go for a fixed-size rect centred on a point of
    // the parent (the common case when building screens).
    void Place(Vec2 anchor, Vec2 anchored_position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
    // Anchors stretched over the whole parent, with margins of zero.
    void Stretch();

    // The rect in its own space (origin at the pivot).
    Rect LocalRect() const;
    Vec2 Size() const { return LocalRect().Size(); }
    // Sets the size along both axes, keeping anchors (adjusts the size delta).
    void SetSize(Vec2 size);

    // Position of the pivot in the parent's space, and its inverse.
    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 position);

    // Canvas-space (world) position of the pivot, and its inverse (keeps local z).
    Vec3 Position() const;
    void SetPosition(Vec3 position);

    Affine2 LocalMatrix() const;
    Affine2 LocalToWorld() const;
    Affine2 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().Apply(world); }

    // Accumulated scale and rotation up to the root (assumes no skew, as UI never has).
    Vec2 LossyScale() const;
    float WorldRotationZ() const;

    // Bounding box of the rect in canvas space.
    Rect WorldRect() const;

    GameObject& Owner() const { return *owner_; }

  private:
    friend class GameObject;
    Rect ParentRect() const;

    GameObject* owner_;
    Vec2 anchor_min_{0.5f, 0.5f};
    Vec2 anchor_max_{0.5f, 0.5f};
    Vec2 anchored_position_{};
    Vec2 size_delta_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
    Vec3 local_scale_{1, 1, 1};
    float rotation_z_ = 0;
    float local_z_ = 0;
};

}  // namespace engine
