/*
 * Turns a widget path into pointer input at the widget's centre and runs frames so the engine
 * handles it. Click, Press, Drag and Wheel first call AimAt, which finds the object, computes the
 * point and records in lastFailure_ why the widget would not be hit. Input is sent unless the aim
 * is Unusable, so a covered widget still yields a press but a false result. The last pointer
 * position is kept in pointer_, where Release lets go.
 */
#include "platform/ui/ui_test_driver.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/ui_raycast.h"

namespace leapgrid {
namespace {

std::string PathOf(const GameObject& o) {
  std::string path = o.name();
  for (const Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

GameObject* FindIn(const Scene& scene, std::string_view first, std::string_view rest, bool rootOnly) {
  for (size_t i = 0; i < scene.objectCount(); ++i) {
    GameObject& o = scene.objectAt(i);
    // Names need not be unique: when the rest of the path is not found below one match, the search
    // goes on with the next object of that name.
    if (o.name() != first || o.isDestroying()) continue;
    if (rootOnly && o.transform().parent()) continue;
    if (Transform* found = o.transform().Find(rest)) return &found->gameObject();
  }
  return nullptr;
}

}  // namespace

UiTestDriver::UiTestDriver(Engine& engine, ManualClock& clock, HeadlessInput& input, int pointerId)
    : engine_(&engine), clock_(&clock), input_(&input), pointerId_(pointerId) {}

GameObject* UiTestDriver::Find(std::string_view path) const {
  // "/Canvas/Panel/Close" gives rootOnly, first "Canvas" and rest "Panel/Close"; a path without a
  // slash leaves rest empty.
  bool rootOnly = !path.empty() && path.front() == '/';
  if (rootOnly) path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  if (first.empty()) return nullptr;
  if (GameObject* o = FindIn(engine_->scene(), first, rest, rootOnly)) return o;
  for (size_t s = 0; s < engine_->sceneCount(); ++s) {
    Scene& scene = engine_->sceneAt(s);
    // The active scene was searched just above, so it is left out here.
    if (&scene == &engine_->scene()) continue;
    if (GameObject* o = FindIn(scene, first, rest, rootOnly)) return o;
  }
  return nullptr;
}

bool UiTestDriver::ScreenCenter(GameObject& object, Vector2& screenPoint) const {
  auto* rect = object.GetComponent<RectTransform>();
  Canvas* canvas = FindCanvas(object);
  if (!rect || !canvas) return false;
  // Layout runs before the rectangle is read, so changes made since the last frame already count
  // in the centre.
  Canvas::ForceUpdateCanvases(*engine_);
  screenPoint = RectTransformUtility::WorldToScreenPoint(canvas->eventCamera(), rect->worldCenter());
  return true;
}

GameObject* UiTestDriver::TopmostAt(Vector2 screenPoint) const {
  std::vector<RaycastResult> hits;
  RaycastAll(*engine_, screenPoint, hits);
  return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

// Sets `point` before any Covered result, since callers press there even when the widget is
// covered. On Unusable they must not use it.
UiTestDriver::Aim UiTestDriver::AimAt(std::string_view path, Vector2& point) {
  lastFailure_.clear();
  GameObject* target = Find(path);
  if (!target) {
    lastFailure_ = std::string(path) + ": no such object";
    return Aim::Unusable;
  }
  if (!target->activeInHierarchy()) {
    lastFailure_ = std::string(path) + ": not active";
    return Aim::Unusable;
  }
  if (!ScreenCenter(*target, point)) {
    lastFailure_ = std::string(path) + ": not a UI object on a canvas";
    return Aim::Unusable;
  }
  // The RectTransform needs no null check here because ScreenCenter has just succeeded, which
  // requires one. Moving this test above that call would lose the guarantee.
  if (target->GetComponent<RectTransform>()->IsCollapsed()) {
    lastFailure_ = std::string(path) + ": has no area on screen (scale 0)";
    return Aim::Covered;
  }
  GameObject* top = TopmostAt(point);
  if (!top) {
    lastFailure_ = std::string(path) + ": nothing at its centre catches the pointer";
    return Aim::Covered;
  }
  // A hit on a child counts as reaching the target, for example the label inside a button.
  if (!top->transform().IsChildOf(target->transform())) {
    lastFailure_ = std::string(path) + ": covered by " + PathOf(*top);
    return Aim::Covered;
  }
  return Aim::Reached;
}

// False can also mean that a cover took the press, so the pointer may be down and still need a
// Release.
bool UiTestDriver::Press(std::string_view path) {
  Vector2 point;
  Aim aim = AimAt(path, point);
  if (aim == Aim::Unusable) return false;
  PointerDownAt(point);
  return aim == Aim::Reached;
}

void UiTestDriver::Release() { PointerUpAt(pointer_); }

bool UiTestDriver::Click(std::string_view path) {
  Vector2 point;
  Aim aim = AimAt(path, point);
  if (aim == Aim::Unusable) return false;
  PointerDownAt(point);
  PointerUpAt(point);
  return aim == Aim::Reached;
}

bool UiTestDriver::Drag(std::string_view path, Vector2 offset, int steps) {
  Vector2 start;
  Aim aim = AimAt(path, start);
  if (aim == Aim::Unusable) return false;
  PointerDownAt(start);
  steps = steps < 1 ? 1 : steps;
  // Each point is computed from the start, not from the previous one, so the last lands on the
  // full offset. An offset of 40 in 4 steps visits 10, 20, 30 and 40, and Release then lets go at
  // 40.
  for (int i = 1; i <= steps; ++i) PointerMoveTo(start + offset * (static_cast<float>(i) / static_cast<float>(steps)));
  Release();
  return aim == Aim::Reached;
}

bool UiTestDriver::Wheel(std::string_view path, float lines) {
  Vector2 at;
  Aim aim = AimAt(path, at);
  if (aim == Aim::Unusable) return false;
  // Keeps the remembered position in step, so a later Release happens where the wheel was turned.
  pointer_ = at;
  input_->Push(InputEvent::Scroll(at, Vector2(0.0f, lines)));
  Frame();
  return aim == Aim::Reached;
}

void UiTestDriver::PointerDownAt(Vector2 screenPoint) {
  pointer_ = screenPoint;
  input_->PointerDown(screenPoint, pointerId_);
  Frame();
}

void UiTestDriver::PointerMoveTo(Vector2 screenPoint) {
  pointer_ = screenPoint;
  input_->PointerMove(screenPoint, pointerId_);
  Frame();
}

void UiTestDriver::PointerUpAt(Vector2 screenPoint) {
  pointer_ = screenPoint;
  input_->PointerUp(screenPoint, pointerId_);
  Frame();
}

void UiTestDriver::Type(std::string text) {
  input_->Type(std::move(text));
  Frame();
}

void UiTestDriver::KeyPress(KeyCode key) {
  input_->KeyPress(key);
  Frame();
}

void UiTestDriver::Frame(int count) { RunFrames(*engine_, *clock_, count); }

}  // namespace leapgrid
