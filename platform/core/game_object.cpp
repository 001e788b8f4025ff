/*
 * Holds the GameObject methods that need the full Scene type, plus the layer range check.
 * SetActive and Attach update the object first and then hand over to the scene, which works out
 * the consequences.
 */
#include "platform/core/game_object.h"

#include "platform/core/assert.h"
#include "platform/core/scene.h"

namespace leapgrid {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const { return scene_->engine(); }

void GameObject::SetLayer(int layer) {
  LEAPGRID_ASSERT(layer >= 0 && layer < 32, "layer must be 0 to 31");
  layer_ = layer;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_->RefreshActive(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component, Component::Cloner cloner) {
  LEAPGRID_ASSERT(component->owner_ == nullptr, "component is already attached");
  component->owner_ = this;
  component->cloner_ = cloner;
  Component& ref = *component;
  components_.push_back(std::move(component));
  scene_->NoteComponentsChanged();
  // Set before the scene is told, so OnComponentAttached sees a component added to a dying object
  // as already being destroyed.
  if (destroying_) ref.destroying_ = true;
  scene_->OnComponentAttached(*this, ref);
}

}  // namespace leapgrid
