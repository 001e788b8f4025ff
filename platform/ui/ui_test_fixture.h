// Test helper: an engine on a manual clock with headless input, an event
// system and one overlay canvas of 800 x 600 pixels (canvas units are
// pixels, origin at the lower-left corner).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/headless_input.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_object.h"
#include "platform/ui/ui_test_driver.h"

namespace leapgrid::testing {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    scene.CreateGameObject("EventSystem").AddComponent<EventSystem>();
    canvas = &CreateCanvas(scene);
    canvas->SetScreenSize(800, 600);
  }

  // A UI object of `size` whose lower-left corner is `position` from the
  // parent's lower-left corner (the canvas, in screen pixels, when null),
  // with an Image so it catches the pointer.
  GameObject& Box(std::string name, Vector2 position, Vector2 size, GameObject* parent = nullptr) {
    GameObject& o = CreateUiObject(scene, std::move(name), parent ? &parent->transform() : &canvas->transform(), size);
    RectTransform& r = RectOf(o);
    r.SetAnchors({0, 0}, {0, 0});
    r.SetPivot({0, 0});
    r.SetAnchoredPosition(position);
    o.AddComponent<Image>();
    return o;
  }

  void Frame(int count = 1) { RunFrames(engine, clock, count); }

  ManualClock clock;
  Engine engine{clock};
  Scene& scene = engine.scene();
  HeadlessInput backend;
  Input input{engine, backend};
  Canvas* canvas = nullptr;
  UiTestDriver ui{engine, clock, backend};
};

}  // namespace leapgrid::testing
