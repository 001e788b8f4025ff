/*
 * Reaches everything through the owner: object, then scene, then engine, then time. These
 * accessors and the coroutine calls therefore need an attached component, which gameObject()
 * asserts, while SetEnabled and isActiveAndEnabled also work detached.
 */
#include "platform/core/component.h"

#include "platform/core/assert.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace leapgrid {

Component::~Component() = default;

// Members not listed take their class defaults, so the copy has no owner and its life-cycle flags
// are all false.
Component::Component(const Component& other) : EngineObject(other), enabled_(other.enabled_) {}

GameObject& Component::gameObject() const {
  LEAPGRID_ASSERT(owner_ != nullptr, "component used before it was attached to an object");
  return *owner_;
}

Transform& Component::transform() const { return gameObject().transform(); }
Scene& Component::scene() const { return gameObject().scene(); }
Engine& Component::engine() const { return scene().engine(); }
const Time& Component::time() const { return engine().time(); }
const std::string& Component::name() const { return gameObject().name(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject().CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
  // Returning early means the scene hears only of real changes.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (owner_) owner_->scene().OnComponentEnabledChanged(*this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  // Passing this as owner is what lets StopAllCoroutines find the routine later.
  return scene().routines().Start(std::move(routine), this);
}

void Component::StopCoroutine(RoutineHandle handle) { scene().routines().Stop(handle); }

void Component::StopAllCoroutines() { scene().routines().StopOwnedBy(*this); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

}  // namespace leapgrid
