/*
 * Checks the camera's conversions against hand-computed points and its shake against a second run.
 * The fixture's camera at (8, 8) with half height 8 and aspect 0.5625 sees x from 3.5 to 12.5 and
 * y from 0 to 16.
 */
#include <gtest/gtest.h>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace leapgrid {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    GameObject& o = engine.scene().CreateGameObject("Main Camera");
    o.SetTag("MainCamera");
    o.transform().SetPosition({8, 8, -10});
    camera = &o.AddComponent<Camera>();
    camera->SetOrthographicSize(8);
    camera->SetScreenSize(1080, 1920);
  }
  // Members are built in declaration order, so the clock has to stand before the engine that takes
  // it.
  ManualClock clock;
  Engine engine{clock};
  Camera* camera;
};

TEST_F(CameraTest, WorldViewportAndScreenAgree) {
  EXPECT_EQ(Camera::Main(engine.scene()), camera);
  EXPECT_FLOAT_EQ(camera->aspect(), 1080.0f / 1920.0f);
  // The view centre, the bottom-left corner and a point on the top edge.
  ExpectNear(camera->WorldToViewportPoint({8, 8, 0}), {0.5f, 0.5f, 10});
  ExpectNear(camera->WorldToViewportPoint({8 - 4.5f, 0, 0}), {0, 0, 10});
  ExpectNear(camera->WorldToScreenPoint({8, 16, 0}), {540, 1920, 10});
  // Round trips keep every coordinate, with a split-screen rectangle too.
  camera->SetRect({0.5f, 0.0f, 0.5f, 1.0f});
  Vector3 p{3.25f, 11.5f, 2};
  // The right-half rectangle halves the aspect as well, so the round trip covers both its offset
  // and its narrower view.
  ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p)), p);
  ExpectNear(camera->ViewportToScreenPoint({0, 0, 0}), {540, 0, 0});
}

TEST_F(CameraTest, ShakeIsRepeatableAndDecaysToRest) {
  // The 30 frames outlast the 0.3 s shake, so no impulse is left to add to the second run, and
  // exact equality can be asked for.
  auto run = [&](std::vector<Vector2>& offsets) {
    camera->GenerateImpulse(1.0f);
    for (int i = 0; i < 30; ++i) {
      RunFrames(engine, clock, 1);
      offsets.push_back(camera->shakeOffset());
    }
  };
  std::vector<Vector2> first, second;
  run(first);
  run(second);
  EXPECT_EQ(first, second);
  float peak = 0;
  for (Vector2 v : first) peak = std::max(peak, v.magnitude());
  EXPECT_GT(peak, 0.01f);
  // Each axis stays within the amplitude, so the length is at most about 1.414 times it.
  EXPECT_LE(peak, camera->shakeAmplitude * 1.5f);
  EXPECT_EQ(first.back(), Vector2::zero()) << "0.5 s after a 0.3 s shake";
  EXPECT_FALSE(camera->isShaking());
  ExpectNear(camera->viewPosition(), camera->transform().position());
}

}  // namespace
}  // namespace leapgrid
