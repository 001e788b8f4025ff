/*
 * Composes local poses up the parent chain and keeps the child lists and the scene's root list in
 * step with each change of parent. World values are computed on request, not stored:
 * TransformPoint and rotation recurse towards the root, and the world setters convert back to
 * local values through the parent. A change of pose or parent takes a new stamp from the scene,
 * which ChainStamp reads so that callers can tell whether a cached world pose still holds.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/assert.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace leapgrid {

float NormalizeDegrees(float degrees) {
  // Most angles are in range already (zero above all); fmod would return them
  // unchanged, only slower.
  if (degrees >= 0.0f && degrees < 360.0f) return degrees;
  // fmod keeps the sign of its input: -450 gives -90, which the next line lifts to 270.
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // fmod of a tiny negative can round up to exactly 360.
  return d >= 360.0f ? 0.0f : d;
}

namespace {

float SafeInverse(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }

}  // namespace

void Transform::Touch() { stamp_ = owner_->scene().NextTransformStamp(); }

// A move stamps only the transform moved, not its descendants, so the newest stamp has to be
// looked for all the way up to the root.
uint64_t Transform::ChainStamp() const {
  uint64_t newest = stamp_;
  for (const Transform* t = parent_; t; t = t->parent_) newest = std::max(newest, t->stamp_);
  return newest;
}

void Transform::SetLocalPosition(Vector3 position) {
  localPosition_ = position;
  Touch();
}

void Transform::SetLocalScale(Vector3 scale) {
  localScale_ = scale;
  Touch();
}

void Transform::SetLocalRotation(float degrees) {
  localRotation_ = NormalizeDegrees(degrees);
  Touch();
}

Vector3 Transform::TransformPoint(Vector3 p) const {
  Vector2 planar = Rotate({p.x * localScale_.x, p.y * localScale_.y}, localRotation_);
  Vector3 inParent{planar.x + localPosition_.x, planar.y + localPosition_.y,
                   p.z * localScale_.z + localPosition_.z};
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  // Undoes the outermost transform first, then translation, rotation and scale here: the exact
  // reverse of the order in TransformPoint.
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vector2 planar = Rotate({inParent.x - localPosition_.x, inParent.y - localPosition_.y}, -localRotation_);
  return {planar.x * SafeInverse(localScale_.x), planar.y * SafeInverse(localScale_.y),
          (inParent.z - localPosition_.z) * SafeInverse(localScale_.z)};
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 position) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
  Touch();
}

float Transform::rotation() const {
  return parent_ ? NormalizeDegrees(parent_->rotation() + localRotation_) : localRotation_;
}

void Transform::SetRotation(float degrees) {
  // World angle 0 under a parent at 90 becomes -90, which is stored as 270.
  SetLocalRotation(parent_ ? degrees - parent_->rotation() : degrees);
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformDirection(Vector3 d) const {
  Vector2 planar = Rotate(d.xy(), rotation());
  return {planar.x, planar.y, d.z};
}

Vector2 Transform::up() const { return Rotate(Vector2::up(), rotation()); }
Vector2 Transform::right() const { return Rotate(Vector2::right(), rotation()); }

Transform* Transform::GetChild(int index) const {
  LEAPGRID_ASSERT(index >= 0 && index < childCount(), "child index out of range");
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return owner_->scene().RootIndexOf(*owner_);
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    owner_->scene().SetRootIndex(*owner_, index);
    return;
  }
  auto& siblings = parent_->children_;
  // Removed before the clamp, so the index counts the remaining siblings: moving A of A, B, C to 1
  // gives B, A, C.
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty segments are skipped, so "/A//B" finds the same object as "A/B".
    if (segment.empty()) continue;
    const Transform* next = nullptr;
    for (const Transform* child : current->children_) {
      if (child->owner_->name() == segment) {
        // The first child with the name wins; if the rest of the path is missing below it, a later
        // child of the same name is not tried.
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  LEAPGRID_ASSERT(!parent || &parent->owner_->scene() == &owner_->scene(), "parent belongs to another scene");
  // IsChildOf is true for the object itself, so this also rejects self-parenting. A cycle would
  // make the walks up the chain endless.
  LEAPGRID_ASSERT(!parent || !parent->IsChildOf(*this), "an object cannot become its own descendant");
  // Read while parent_ is still the old one, since all three values are composed through it.
  Vector3 worldPosition = position();
  float worldRotation = rotation();
  Vector3 worldScale = lossyScale();

  Scene& scene = owner_->scene();
  scene.NoteHierarchyChanged();
  // Needed even when the local values stay: under a new parent with older stamps, ChainStamp could
  // otherwise return the same number for a different world pose.
  Touch();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  } else {
    scene.RemoveRoot(*owner_);
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    scene.AddRoot(*owner_);
  }

  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
    localScale_ = {worldScale.x * SafeInverse(parentScale.x), worldScale.y * SafeInverse(parentScale.y),
                   worldScale.z * SafeInverse(parentScale.z)};
  }
  // Comes last, so that the OnEnable or OnDisable hooks it sets off find the new parent and pose
  // in place.
  scene.RefreshActive(*owner_);
}

}  // namespace leapgrid
