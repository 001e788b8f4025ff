/*
 * Checks the UI helpers against a small scene with known geometry, so that the expected values can
 * be worked out by hand. The conversion tests place one orthographic camera over a 16 x 16 world
 * square and compare points on the screen with points in the world. The pointer tests feed presses
 * into the fixture's backend and run a frame before asking, since the helpers read the input state
 * of the current frame. The trigger test clicks a box and looks at which callbacks ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shared/game_tools.h"
#include "platform/core/camera.h"
#include "platform/core/layer_mask.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/ui_test_fixture.h"

namespace leapgrid {
namespace {

class GameToolsUiTest : public testing::UiFixture {
 protected:
  // A camera seeing world x and y from 0 to 16 through a square view: a
  // 512 x 512 screen, or a 600 x 600 part of an 800 x 600 one.
  Camera& LevelCamera(bool square = true) {
    GameObject& o = scene.CreateGameObject("LevelCamera");
    o.transform().SetPosition({8, 8, -10});
    auto& camera = o.AddComponent<Camera>();
    // The orthographic size is half the view's height, so a centre at 8 sees 0 to 16.
    camera.SetOrthographicSize(8);
    if (square) {
      camera.SetScreenSize(512, 512);
    } else {
      camera.SetScreenSize(800, 600);
      // Three quarters of 800 is 600 pixels, which makes the view square.
      camera.SetRect({0, 0, 0.75f, 1});
    }
    return camera;
  }
};

TEST_F(GameToolsUiTest, RTScreenToWorldMapsThePreviewImageOntoTheCameraView) {
  // The image's pivot is its lower-left corner, at screen (200, 200); it is
  // 400 x 400 pixels.
  GameObject& image = Box("SceneImage", {200, 200}, {400, 400});
  // The overlay canvas covers an 800 x 600 screen; the camera sees a square part of it.
  canvas->SetScreenSize(800, 600);
  Camera& camera = LevelCamera(false);
  struct Case {
    Vector2 screen;
    Vector3 world;
  };
  // (300 - 200) / 400 is 0.25 of the image, and 0.25 of 16 world units is 4; 399 / 400 of 16 is
  // 15.96. The z of -10 is the camera's own, as the viewport point has depth 0.
  const Case cases[] = {
      {{200, 200}, {0, 0, -10}},   {{300, 300}, {4, 4, -10}},  {{599, 599}, {15.96f, 15.96f, -10}},
      {{100, 200}, {-4, 0, -10}},  // on the canvas but beside the image: not clamped
      {{900, 300}, {0, 0, 0}},     // off the canvas: the zero vector
      {{300, -1}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Vector3 w = GameTools::RTScreenToWorld(*canvas, c.screen, *image.GetComponent<Image>(), nullptr, camera);
    EXPECT_NEAR(w.x, c.world.x, 1e-4) << c.screen.x << "," << c.screen.y;
    EXPECT_NEAR(w.y, c.world.y, 1e-4) << c.screen.x << "," << c.screen.y;
    EXPECT_NEAR(w.z, c.world.z, 1e-4) << c.screen.x << "," << c.screen.y;
  }
}

TEST_F(GameToolsUiTest, ScreenAndWorldConversionsByRenderMode) {
  Camera& camera = LevelCamera();
  EXPECT_EQ(GameTools::ScreenToWorld({30, 40, 5}, &camera, RenderMode::ScreenSpaceOverlay), Vector3(30, 40, 0));
  // 256 of 512 pixels is half of 16 units, 128 a quarter; z is dropped.
  EXPECT_EQ(GameTools::ScreenToWorld({256, 128, 5}, &camera, RenderMode::ScreenSpaceCamera), Vector3(8, 4, 0));
  EXPECT_EQ(GameTools::WorldToScreen({4, 12, 3}, camera, RenderMode::ScreenSpaceOverlay, 2), Vector3(128, 384, 0));
  // Camera canvases: from the screen's centre, scaled by the canvas.
  EXPECT_EQ(GameTools::WorldToScreen({4, 12, 3}, camera, RenderMode::ScreenSpaceCamera, 2), Vector3(-256, 256, 0));
}

TEST_F(GameToolsUiTest, UiWorldToScreenPointUsesTheMainCamera) {
  {
    // No camera has been made yet, so the error path runs first.
    log::ScopedCapture capture;
    EXPECT_EQ(GameTools::UiWorldToScreenPoint({1, 2, 3}), Vector3::zero());
    EXPECT_TRUE(capture.Contains("no main camera"));
  }
  LevelCamera();
  EXPECT_EQ(GameTools::UiWorldToScreenPoint({4, 12, 3}), Vector3(128, 384, 0));
}

TEST_F(GameToolsUiTest, PointerOverUiIgnoresTheNamedLayerAndNeedsAFreshPress) {
  GameObject& button = Box("Button", {100, 100}, {100, 100});  // on the UI layer
  EXPECT_TRUE(GameTools::IsPointerOverGameObject({150, 150}, -1));
  EXPECT_FALSE(GameTools::IsPointerOverGameObject({150, 150}, LayerMask::kUI));
  EXPECT_TRUE(GameTools::IsPointerOverGameObject({150, 150}, LayerMask::kDefault));
  EXPECT_FALSE(GameTools::IsPointerOverGameObject({50, 50}, -1));

  backend.PointerDown({150, 150});
  Frame();
  EXPECT_TRUE(GameTools::IsPointerOverUI("Default", false));
  EXPECT_FALSE(GameTools::IsPointerOverUI("UI", false));
  EXPECT_TRUE(GameTools::IsPointerOverUI("NoSuchLayer", false)) << "an unknown layer ignores nothing";
  // The button is still held, but the press is now a frame old.
  Frame();
  EXPECT_FALSE(GameTools::IsPointerOverUI("Default", false)) << "only in the frame the button went down";
  backend.PointerUp({150, 150});

  // With a pointer number the press arrives as a touch.
  backend.PointerDown({150, 150}, 0);
  Frame();
  EXPECT_TRUE(GameTools::IsPointerOverUI("Default", true));
  Frame();
  EXPECT_FALSE(GameTools::IsPointerOverUI("Default", true));
  button.SetActive(false);
  backend.PointerDown({150, 150}, 1);
  Frame();
  EXPECT_FALSE(GameTools::IsPointerOverUI("Default", true)) << "touch 0 began earlier; nothing under it now";
}

TEST_F(GameToolsUiTest, AddTriggerLeavesOneEntryOfTheType) {
  GameObject& o = Box("Item", {0, 0}, {100, 100});
  std::vector<std::string> log;
  GameTools::AddTrigger(o, EventTriggerType::PointerClick, [&](BaseEventData&) { log.push_back("old"); });
  GameTools::AddTrigger(o, EventTriggerType::PointerDown, [&](BaseEventData&) { log.push_back("down"); });
  GameTools::AddTrigger(o, EventTriggerType::PointerClick, [&](BaseEventData&) { log.push_back("new"); });
  // A click presses before it releases, so "down" is logged first; the second PointerClick
  // callback has replaced the first, so "old" is missing.
  EXPECT_TRUE(ui.Click("Canvas/Item"));
  EXPECT_EQ(log, (std::vector<std::string>{"down", "new"}));
}

}  // namespace
}  // namespace leapgrid
