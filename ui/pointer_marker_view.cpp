#include "ui/pointer_marker_view.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_object.h"
#include "ui/ui_builder.h"
#include "ui/widgets/finger_image.h"

namespace leapgrid {

using namespace ui_build;

void BuildPointerMarker(Canvas& canvas, bool showPointer) {
  GameObject& holder = Stretched(canvas.gameObject(), "FingerImage");
  // Asleep until its settings are in: waking decides whether the hand stays.
  holder.SetActive(false);
  GameObject& hand = Child(holder, "Finger", {90.0f, 90.0f});
  // The finger's tip, at the top of the picture, is where the pointer is.
  RectOf(hand).SetPivot({0.5f, 1.0f});
  Picture(hand, "TutorialTip").SetRaycastTarget(false);
  auto& marker = holder.AddComponent<FingerImage>();
  marker.fingerImage = hand.handle();
  marker.isOnlyEditor = !showPointer;
  marker.canvasRoot = &canvas;
  holder.SetActive(true);
}

}  // namespace leapgrid
