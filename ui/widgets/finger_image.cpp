/*
 * Moves a marker object to the pointer on every update, or destroys it in Awake when isOnlyEditor
 * is set.
 */
#include "ui/widgets/finger_image.h"

#include "app/shared/game_tools.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"

namespace leapgrid {

void FingerImage::Awake() {
  if (!isOnlyEditor) return;
  if (GameObject* marker = fingerImage.Get()) scene().Destroy(marker);
  // With the handle cleared, Update finds no marker and returns early.
  fingerImage = ObjectHandle();
}

void FingerImage::Update() {
  GameObject* marker = fingerImage.Get();
  Canvas* canvas = canvasRoot.Get();
  Input* input = Input::Of(engine());
  if (!marker || !canvas || !input) return;
  const Vector2 pointer = input->mousePosition();
  marker->transform().SetPosition(
      GameTools::ScreenToWorld(Vector3(pointer.x, pointer.y, 0.0f), camera.Get(), canvas->renderMode()));
}

}  // namespace leapgrid
