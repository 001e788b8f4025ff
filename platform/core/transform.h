// Position, rotation and scale of a GameObject, and its place in the hierarchy.
//
// Every GameObject has exactly one Transform, created and freed with it.
// Local values are relative to the parent; world values compose up the parent
// chain: world point = parent.TransformPoint(rotate(scale * local)).
// Rotation is one angle in degrees, counter-clockwise about the view axis,
// kept in [0, 360). A negative scale mirrors; it does not change the reported
// rotation (world rotation is the sum of the angles up the chain), the same
// way a sprite flip does not turn an object.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/base/vector.h"
#include "platform/core/engine_object.h"

namespace leapgrid {

class GameObject;
class Scene;

class Transform final : public EngineObject {
 public:
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 position);
  Vector3 position() const;
  void SetPosition(Vector3 position);

  // Degrees in [0, 360).
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);
  float rotation() const;
  void SetRotation(float degrees);

  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 scale);
  // Product of the scales up the chain.
  Vector3 lossyScale() const;

  // Local space to world space and back. The inverse of a zero scale axis maps to 0.
  Vector3 TransformPoint(Vector3 localPoint) const;
  Vector3 InverseTransformPoint(Vector3 worldPoint) const;
  // Rotation only: directions are not scaled or mirrored.
  Vector3 TransformDirection(Vector3 localDirection) const;
  Vector2 up() const;
  Vector2 right() const;

  Transform* parent() const { return parent_; }
  // Moves this object under `parent` (null: to the scene root), appended as the
  // last child. With `worldPositionStays` the world position and rotation are
  // kept, otherwise the local values are. Becoming the child of an inactive
  // parent deactivates the subtree (and the other way round), with the usual
  // OnDisable/OnEnable hooks. Parents must belong to the same scene.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too

  // Finds a descendant by a relative path of names ("Panel/Yes"), inactive
  // objects included; null when a segment is missing. An empty path is this.
  Transform* Find(std::string_view path) const;
  Transform& root();

  // Grows whenever this transform or one above it is moved, turned, scaled or
  // given another parent: a world pose worked out for one stamp still holds
  // while the stamp stays the same.
  uint64_t ChainStamp() const;

 private:
  friend class GameObject;
  friend class Scene;
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  // Records a change of the local values or the parent.
  void Touch();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  float localRotation_ = 0.0f;
  Vector3 localScale_ = Vector3::one();
  uint64_t stamp_ = 0;  // the scene's transform stamp at the last change
};

// Brings an angle in degrees into [0, 360).
float NormalizeDegrees(float degrees);

}  // namespace leapgrid
