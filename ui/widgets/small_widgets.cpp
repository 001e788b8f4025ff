/*
 * Holds the bodies of several independent components that share no state. The enable, disable and
 * awake hooks act on their own, while ChangeColor and Open wait for a caller.
 */
#include "ui/widgets/small_widgets.h"

#include <fmt/format.h>

#include "app/shared/game_tools.h"
#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace leapgrid {

void ImageChangeColor::ChangeColor(int colorIndex) {
  Image* target = image.Get();
  if (!target || colorIndex < 0 || static_cast<size_t>(colorIndex) >= colors.size()) return;
  target->SetColor(colors[static_cast<size_t>(colorIndex)]);
}

void OpenUrl::Open() { GameTools::OpenURL(url); }

void OnEnableAction::OnEnable() {
  const int frame = time().frameCount();
  // Shows and hides are tracked in separate fields, so hiding and showing within one frame can
  // still raise each event once.
  if (isFrameOnce && frame == lastEnableFrame) return;
  lastEnableFrame = frame;
  onEnable.Invoke();
}

void OnEnableAction::OnDisable() {
  const int frame = time().frameCount();
  if (isFrameOnce && frame == lastDisableFrame) return;
  lastDisableFrame = frame;
  onDisable.Invoke();
}

void RectFullScreen::OnEnable() {
  RectTransform* rect = GetComponent<RectTransform>();
  Canvas* canvas = FindCanvas(gameObject());
  if (!rect || !canvas) return;
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->SetPivot({0.5f, 0.5f});
  const Vector2 screen = canvas->rootCanvas()->screenSize();
  const Vector3 worldScale = transform().lossyScale();
  // Dividing by the world scale makes the rectangle cover the screen after scaling: 800 pixels at
  // scale 2 gives 400 units. A zero scale keeps the raw pixel size instead of dividing by zero.
  const Vector2 size{worldScale.x != 0.0f ? screen.x / worldScale.x : screen.x,
                     worldScale.y != 0.0f ? screen.y / worldScale.y : screen.y};
  rect->SetSizeDelta(size);
  if (GameObject* root = scene().FindWithTag(kCanvasRootTag)) transform().SetPosition(root->transform().position());
  log::Info(fmt::format("FullScreen: ({}, {})", size.x, size.y));
}

void OnShaderNotSupported::Awake() {
  if (material.empty()) return;
  // The function is tested first because calling an empty std::function throws.
  if (isShaderSupported && isShaderSupported(material)) return;
  onShaderNotSupported.Invoke();
  log::Info(material + " is Not Supported");
}

}  // namespace leapgrid
