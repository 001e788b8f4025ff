/*
 * Lets keys play the game by turning them into the presses a finger would make. Once per frame
 * RunFrame maps each key press to a list of actions and tries them until one succeeds, then places
 * the focus frame. Presses are sent to the event system at the middle of the target, and only if
 * nothing covers that point, so keys cannot reach what a finger could not. The focused object is
 * the event system's own selection; keyFocus_ only decides whether a frame is drawn round it.
 */
#include "app/action_router.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_object.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"
#include "play/game_control.h"
#include "play/sim/player.h"
#include "ui/ui_manager.h"

namespace leapgrid {
namespace {

// Where a finger would press `object`: the middle of its rectangle on screen.
bool ScreenCentre(GameObject& object, Vector2& out) {
  // Without a rectangle, or with a collapsed one, there is no middle to press and `out` is left
  // alone.
  auto* rect = object.GetComponent<RectTransform>();
  if (!rect || rect->IsCollapsed()) return false;
  const Canvas* canvas = FindCanvas(object);
  const Camera* camera = canvas ? canvas->rootCanvas()->eventCamera() : nullptr;
  out = RectTransformUtility::WorldToScreenPoint(camera, rect->worldCenter());
  return true;
}

// True when a press at the middle of `object` would reach it (nothing above).
bool Reachable(GameObject& object, Vector2& at) {
  EventSystem* events = EventSystem::current();
  if (!events || !object.activeInHierarchy() || !ScreenCentre(object, at)) return false;
  std::vector<RaycastResult> hits;
  events->RaycastAll(at, hits);
  // The topmost hit only has to lie within the object's hierarchy, so a label drawn on a button
  // does not count as covering it.
  return !hits.empty() && hits.front().gameObject && hits.front().gameObject->transform().IsChildOf(object.transform());
}

bool Pressable(GameObject& object) {
  const Selectable* selectable = object.GetComponent<Selectable>();
  return selectable && selectable->isActiveAndEnabled() && selectable->IsInteractable();
}

// A case-sensitive search anywhere in the name: "CloseButton" matches, "Feedback" does not.
bool IsBackName(const std::string& name) {
  return name.find("Back") != std::string::npos || name.find("Close") != std::string::npos;
}

// Buttons a press would reach now, in hierarchy order.
std::vector<GameObject*> ReachableButtons(Engine& engine) {
  // Every usable button costs a raycast, so the list is built when Back or a focus move needs it,
  // not once per frame.
  std::vector<GameObject*> out;
  for (size_t s = 0; s < engine.sceneCount(); ++s) {
    for (Button* button : engine.sceneAt(s).FindObjectsOfType<Button>()) {
      Vector2 at;
      if (Pressable(button->gameObject()) && Reachable(button->gameObject(), at)) out.push_back(&button->gameObject());
    }
  }
  return out;
}

}  // namespace

ActionRouter::ActionRouter(Engine& engine) : engine_(&engine) {
  system_ = engine.AddSystem(FramePhase::Input, "ActionRouter", [this] { RunFrame(); }, kActionRouterOrder);
}

// The registered callback holds `this`, so it must be gone before the router is.
ActionRouter::~ActionRouter() { engine_->RemoveSystem(system_); }

bool ActionRouter::textFieldFocused() const {
  const EventSystem* events = EventSystem::current();
  const GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  return selected && selected->GetComponent<InputField>() != nullptr;
}

// The focused field's rectangle in screen pixels, or an empty one when no text field has the
// focus. Corners at (100, 200) and (400, 260) give a position of (100, 200) and a size of 300 x
// 60.
Rect ActionRouter::textFieldArea() const {
  if (!textFieldFocused()) return {};
  GameObject* field = EventSystem::current()->currentSelectedGameObject();
  auto* rect = field->GetComponent<RectTransform>();
  if (!rect) return {};
  const Canvas* canvas = FindCanvas(*field);
  const Camera* camera = canvas ? canvas->rootCanvas()->eventCamera() : nullptr;
  const auto corners = rect->GetWorldCorners();
  const Vector2 low = RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
  const Vector2 high = RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
  return Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// While a text field has the focus, keys belong to typing and no action runs.
void ActionRouter::RunFrame() {
  const Input* input = Input::Of(*engine_);
  if (input && !textFieldFocused()) {
    const bool shift = input->GetKey(KeyCode::LeftShift) || input->GetKey(KeyCode::RightShift);
    for (const InputEvent& event : input->events()) {
      // A real finger or mouse press hides the focus frame; the router's own pointer id is left
      // out so that its presses do not.
      if (event.type == InputEvent::Type::PointerDown && event.pointerId != kActionPointerId) keyFocus_ = false;
      if (event.type != InputEvent::Type::KeyDown) continue;
      // Keys a panel claimed are its own, except for answering a tip.
      if (input->keysClaimed() && !TopTipButton(true)) continue;
      // The order of the actions is their priority. The first one that succeeds uses up the key,
      // so one press never does two things.
      for (InputAction action : ActionsFor(event.key, shift)) {
        if (Perform(action)) break;
      }
    }
  }
  // Runs even when keys were ignored, because the focused object may have moved, been hidden or
  // lost the focus.
  PlaceFocusFrame();
}

void ActionRouter::PlaceFocusFrame() {
  const EventSystem* events = EventSystem::current();
  GameObject* focused = events ? events->currentSelectedGameObject() : nullptr;
  // Null when nothing is focused, the focus did not come from keys, or the object is hidden; the
  // frame is then switched off but kept for reuse.
  auto* rect = focused && keyFocus_ && focused->activeInHierarchy() ? focused->GetComponent<RectTransform>() : nullptr;
  GameObject* frame = frame_.Get();
  if (!rect) {
    if (frame) frame->SetActive(false);
    return;
  }
  // The frame belongs to the focused object's scene, so it is built again when the focus is in
  // another scene or the old frame is gone.
  if (!frame || &frame->scene() != &focused->scene()) {
    // An overlay canvas in screen pixels, above every other canvas.
    Scene& scene = focused->scene();
    frame = &CreateUiObject(scene, "FocusFrame", nullptr, {100.0f, 100.0f});
    Canvas& canvas = frame->AddComponent<Canvas>();
    canvas.SetSortingOrder(1000);
    for (const char* side : {"Left", "Right", "Top", "Bottom"}) {
      GameObject& bar = CreateUiObject(scene, side, &frame->transform(), {1.0f, 1.0f});
      RectTransform& r = RectOf(bar);
      // Anchors and pivot at the lower left let screen pixels be used directly as positions below.
      r.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
      r.SetPivot({0.0f, 0.0f});
      Image& image = bar.AddComponent<Image>();
      image.SetColor(Color(1.0f, 0.85f, 0.2f, 1.0f));
      // As raycast targets the bars could be the topmost hit over a neighbouring button and make
      // it unreachable.
      image.SetRaycastTarget(false);
    }
    frame_ = frame->handle();
  }
  frame->SetActive(true);
  const Canvas* canvas = FindCanvas(*focused);
  const Camera* camera = canvas ? canvas->rootCanvas()->eventCamera() : nullptr;
  const auto corners = rect->GetWorldCorners();
  const Vector2 low = RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
  const Vector2 high = RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
  const float w = kFocusFrameWidth;
  const Vector2 size = high - low;
  // The entries follow the order in which the bars were created: left, right, top, bottom. With
  // low (100, 200), high (300, 260) and a width of 4, the left bar is at (96, 196) and 4 x 68, the
  // top one at (100, 260) and 200 x 4. The side bars are longer to fill the corners.
  const struct {
    Vector2 at;
    Vector2 size;
  } bars[] = {{{low.x - w, low.y - w}, {w, size.y + 2 * w}},
              {{high.x, low.y - w}, {w, size.y + 2 * w}},
              {{low.x, high.y}, {size.x, w}},
              {{low.x, low.y - w}, {size.x, w}}};
  for (int i = 0; i < 4; ++i) {
    RectTransform& bar = RectOf(frame->transform().GetChild(i)->gameObject());
    bar.SetAnchoredPosition(bars[i].at);
    bar.SetSizeDelta(bars[i].size);
  }
}

// Sends down and up at the same point, which makes a click. False means that the target was
// covered, hidden or had no usable rectangle, and nothing was sent.
bool ActionRouter::Press(GameObject& target) {
  Vector2 at;
  EventSystem* events = EventSystem::current();
  if (!events || !Reachable(target, at)) return false;
  events->ProcessEvent(InputEvent::PointerDown(kActionPointerId, at));
  events->ProcessEvent(InputEvent::PointerUp(kActionPointerId, at));
  return true;
}

GameObject* ActionRouter::TopTipButton(bool positive) const {
  const UiManager* ui = UiManager::Instance;
  Transform* root = ui ? ui->tipsRoot.Get() : nullptr;
  if (!root) return nullptr;
  // Later children are drawn on top, so the search starts at the last one. Tips already being
  // destroyed are still in the tree and must be passed over.
  for (int i = root->childCount() - 1; i >= 0; --i) {
    Transform* tip = root->GetChild(i);
    if (!tip->gameObject().activeInHierarchy() || tip->gameObject().isDestroying()) continue;
    // "Close" is the fallback for a tip without a choice, so it answers both ways.
    for (const char* name : positive ? std::vector<const char*>{"Yes", "Close"} : std::vector<const char*>{"No", "Close"}) {
      if (Transform* button = tip->Find(name); button && button->gameObject().activeInHierarchy()) {
        return &button->gameObject();
      }
    }
    // Only the topmost live tip may be answered; one beneath it is not tried, even if this one has
    // no matching button.
    return nullptr;
  }
  return nullptr;
}

// Returns true only when a press was delivered or the focus moved; after false, RunFrame tries the
// key's next action.
bool ActionRouter::Perform(InputAction action) {
  UiManager* ui = UiManager::Instance;
  switch (action) {
    // While the start button is showing, a jump presses it and nothing else. Otherwise a player
    // must exist, and the press lands on the scene image like a tap on the level.
    case InputAction::Jump: {
      if (ui) {
        if (Button* start = ui->startButton.Get(); start && start->gameObject().activeInHierarchy()) {
          return Press(start->gameObject());
        }
      }
      const GameControl* game = GameControl::Instance;
      if (!game || !game->player.Get()) return false;
      RectTransform* image = game->sceneImage.Get();
      return image && Press(image->gameObject());
    }
    case InputAction::Confirm: {
      const EventSystem* events = EventSystem::current();
      // The focused button comes first, but if a tip covers it Press fails and the tip's own
      // button is tried next.
      if (GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
          selected && selected->GetComponent<Button>() && Press(*selected)) {
        return true;
      }
      if (GameObject* tipButton = TopTipButton(true)) return Press(*tipButton);
      if (ui) {
        if (Button* start = ui->startButton.Get(); start && start->gameObject().activeInHierarchy()) {
          return Press(start->gameObject());
        }
      }
      return false;
    }
    case InputAction::Back: {
      if (GameObject* tipButton = TopTipButton(false)) return Press(*tipButton);
      std::vector<GameObject*> buttons = ReachableButtons(*engine_);
      // Buttons come in hierarchy order, so going backwards finds the last one, usually the one on
      // the panel in front.
      for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        if (IsBackName((*it)->name())) return Press(**it);
      }
      return false;
    }
    default:
      return MoveFocus(action);
  }
}

// Moves the selection among the buttons that can be pressed now, so the focus cannot land on one
// hidden behind a panel.
bool ActionRouter::MoveFocus(InputAction action) {
  EventSystem* events = EventSystem::current();
  if (!events) return false;
  std::vector<GameObject*> buttons = ReachableButtons(*engine_);
  if (buttons.empty()) return false;
  std::vector<Vector2> centres(buttons.size());
  // The result can be ignored: each button in the list has already passed the same call.
  for (size_t i = 0; i < buttons.size(); ++i) ScreenCentre(*buttons[i], centres[i]);
  GameObject* selected = events->currentSelectedGameObject();
  const auto current = std::find(buttons.begin(), buttons.end(), selected);
  if (current == buttons.end()) {
    // Nothing focused yet: the first button in reading order.
    size_t first = 0;
    for (size_t i = 1; i < buttons.size(); ++i) {
      // Screen y grows upwards, and centres within one pixel count as one row. Of (300, 500) and
      // (100, 500.4) the second is first, being further left in the same row.
      const bool above = centres[i].y > centres[first].y + 1.0f;
      const bool level = std::fabs(centres[i].y - centres[first].y) <= 1.0f;
      if (above || (level && centres[i].x < centres[first].x)) first = i;
    }
    events->SetSelectedGameObject(buttons[first]);
    keyFocus_ = true;
    return true;
  }
  const size_t from = static_cast<size_t>(current - buttons.begin());
  if (action == InputAction::FocusNext || action == InputAction::FocusPrevious) {
    // Reading order: rows from the top, left to right within a row.
    std::vector<size_t> order(buttons.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      if (std::fabs(centres[a].y - centres[b].y) > 1.0f) return centres[a].y > centres[b].y;
      return centres[a].x < centres[b].x;
    });
    const auto at = static_cast<size_t>(std::find(order.begin(), order.end(), from) - order.begin());
    const size_t n = order.size();
    // Wraps at both ends: of 4 buttons, next after 3 is 0 and previous before 0 is (0 + 4 - 1) % 4
    // = 3. Adding n first keeps the unsigned value from dropping below zero.
    const size_t to = action == InputAction::FocusNext ? (at + 1) % n : (at + n - 1) % n;
    events->SetSelectedGameObject(buttons[order[to]]);
    keyFocus_ = true;
    return true;
  }
  Vector2 direction;
  if (action == InputAction::FocusUp) direction = {0.0f, 1.0f};
  if (action == InputAction::FocusDown) direction = {0.0f, -1.0f};
  if (action == InputAction::FocusLeft) direction = {-1.0f, 0.0f};
  if (action == InputAction::FocusRight) direction = {1.0f, 0.0f};
  size_t best = from;
  float bestScore = std::numeric_limits<float>::max();
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (i == from) continue;
    const Vector2 d = centres[i] - centres[from];
    const float along = d.x * direction.x + d.y * direction.y;
    // Skips buttons that lie behind, or not more than one pixel ahead in the wanted direction.
    if (along <= 1.0f) continue;
    const float across = std::fabs(d.x * direction.y - d.y * direction.x);
    // Sideways distance counts double, so a straight line is preferred. Moving right, a button 200
    // ahead scores 200 and beats one 100 ahead and 80 to the side, which scores 260.
    const float score = along + 2.0f * across;
    if (score < bestScore) {
      bestScore = score;
      best = i;
    }
  }
  // Nothing lies that way: the focus stays, and false leaves the key to its next action.
  if (best == from) return false;
  events->SetSelectedGameObject(buttons[best]);
  keyFocus_ = true;
  return true;
}

}  // namespace leapgrid
