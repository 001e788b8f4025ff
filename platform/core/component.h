// Behaviour attached to a GameObject, and the hooks the engine calls on it.
//
// Derive from Component, override the hooks you need, attach with
// GameObject::AddComponent<T>(). Hook order over a component's life:
//
//   Awake        once, when its object is first active in the hierarchy
//                (at instantiation, or later when an inactive object is
//                activated). Runs even when the component is disabled.
//   OnEnable     each time it becomes enabled and active (right after Awake
//                the first time).
//   Start        once, before its first FixedUpdate or Update, and after every
//                Awake of the instantiation that created it: other objects of
//                the same prefab or level build are fully awake by then.
//   FixedUpdate  every fixed step (kFixedStep of scaled time).
//   Update       every frame. LateUpdate: every frame, after all Updates.
//   OnDisable    each time it stops being enabled and active, including just
//                before destruction.
//   OnDestroy    once, at the end of the frame it was destroyed in, if Awake ran.
//
// Only enabled components on active objects that have had Start receive
// FixedUpdate, Update and LateUpdate; objects are visited in creation order and
// components in the order they were added, so the order never depends on
// addresses. Contact hooks are called by the physics module after its step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/contact.h"
#include "platform/core/engine_object.h"
#include "platform/core/routine.h"

namespace leapgrid {

struct AnimationEvent;
class CloneMap;
class Engine;
class GameObject;
class Scene;
class Time;
class Transform;

class Component : public EngineObject {
 public:
  Component() = default;
  ~Component() override;
  // Copies are made by Scene::Instantiate(original): a copy starts detached,
  // not awake, with the same enabled flag; derived fields copy as written.
  Component(const Component& other);
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const;
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;
  const Time& time() const;
  const std::string& name() const;
  bool CompareTag(std::string_view tag) const;

  // A disabled component gets no updates and no Start; its object stays as it is.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // True once Destroy was requested for this component or its object.
  bool isDestroying() const { return destroying_; }

  // Runs `routine` owned by this component (see routine.h): it stops when this
  // component is destroyed or its object deactivated. Fails, with a log
  // line and an empty handle, when the object is not active.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Contact hooks, called by the physics module after a fixed step. `other` is
  // the other collider.
  virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
  virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }
  virtual void OnCollisionEnter2D(const Collision2D& collision) { (void)collision; }
  virtual void OnCollisionExit2D(const Collision2D& collision) { (void)collision; }
  // An event of the object's Animator fell due (animator.h); every component
  // of the object hears it and picks the names it knows ("SetBullet").
  virtual void OnAnimationEvent(const AnimationEvent& event) { (void)event; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions do nothing but note that this component has no such
  // hook, so the scene stops calling it (most components have none).
  virtual void FixedUpdate() { idleHooks_ |= kIdleFixedUpdate; }
  virtual void Update() { idleHooks_ |= kIdleUpdate; }
  virtual void LateUpdate() { idleHooks_ |= kIdleLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Called on a copy made by Scene::Instantiate(original), after the whole
  // tree is copied and before anything wakes. Remap references into the
  // copied tree here (see clone_map.h).
  virtual void OnCloned(const CloneMap& map) { (void)map; }

 private:
  friend class GameObject;
  friend class Scene;
  using Cloner = std::unique_ptr<Component> (*)(const Component&);

  static constexpr uint8_t kIdleFixedUpdate = 1;
  static constexpr uint8_t kIdleUpdate = 2;
  static constexpr uint8_t kIdleLateUpdate = 4;

  GameObject* owner_ = nullptr;
  Cloner cloner_ = nullptr;
  uint8_t idleHooks_ = 0;  // kIdle* bits of hooks found to be the empty base ones
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool startQueued_ = false;
  bool destroying_ = false;
};

}  // namespace leapgrid

// The template members above are defined at the end of game_object.h.
#include "platform/core/game_object.h"
