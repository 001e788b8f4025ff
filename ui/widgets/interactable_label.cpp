/*
 * Copies a selectable's interactable state onto the alpha of the graphic beside it, in LateUpdate,
 * so changes made during Update show in the same frame.
 */
#include "ui/widgets/interactable_label.h"

#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace leapgrid {

void InteractableLabel::LateUpdate() {
  Selectable* owner = selectable.Get();
  Graphic* label = GetComponent<Graphic>();
  if (!owner || !label) return;
  label->SetRendererAlpha(owner->IsInteractable() ? 1.0f : kDisabledAlpha);
}

}  // namespace leapgrid
