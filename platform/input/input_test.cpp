/*
 * Drives Input through whole engine frames, with events queued by hand on a HeadlessInput and a
 * ManualClock in place of real time. Each test queues events, runs a frame and reads what Input
 * then reports, so the expectations describe state as it stands after that frame.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/input/headless_input.h"

namespace leapgrid {
namespace {

// The order of the members matters: input refers to engine and backend, so it is built last and
// destroyed first.
struct InputFixture : ::testing::Test {
  ManualClock clock;
  Engine engine{clock};
  HeadlessInput backend;
  Input input{engine, backend};
  void Frame() { RunFrames(engine, clock, 1); }
};

TEST_F(InputFixture, EventsQueuedBeforeAFrameArriveInItsInputStageInOrder) {
  EXPECT_EQ(Input::Of(engine), &input);
  std::vector<InputEvent::Type> seen;
  // The reader runs in the same Input phase, so the events must already have been polled when its
  // turn comes.
  engine.AddSystem(FramePhase::Input, "reader", [&] {
    for (const InputEvent& e : input.events()) seen.push_back(e.type);
  });
  backend.PointerDown({10, 20});
  backend.PointerUp({10, 20});
  backend.Type("ab");
  Frame();
  EXPECT_EQ(seen, (std::vector{InputEvent::Type::PointerDown, InputEvent::Type::PointerUp, InputEvent::Type::Text}));
  EXPECT_EQ(input.inputString(), "ab");
  // Nothing was queued for this frame, so both the event list and the typed text must be empty
  // again.
  Frame();
  EXPECT_TRUE(input.events().empty());
  EXPECT_EQ(input.inputString(), "");
}

TEST_F(InputFixture, TouchPhasesOverFrames) {
  backend.PointerDown({5, 5}, 0);
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  backend.PointerMove({8, 9}, 0);
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  // The delta is measured from the previous position: (8, 9) minus (5, 5) is (3, 4).
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(3, 4));
  backend.PointerUp({8, 9}, 0);
  Frame();
  // A lifted finger still counts as a touch for the frame that reports Ended and is gone one frame
  // later.
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
}

// Finger 3 goes down and up before the frame runs. It must show as Began there, and by the next
// frame only finger 4 is left.
TEST_F(InputFixture, ATapShorterThanAFrameIsStillSeenAsBegun) {
  backend.PointerDown({1, 1}, 3);
  backend.PointerUp({1, 1}, 3);
  backend.PointerDown({2, 2}, 4);
  Frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 3);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 4);
}

// The Down and Up queries hold for a single frame, while GetMouseButton and GetKey stay true until
// the release arrives.
TEST_F(InputFixture, MouseButtonsAndKeysReportEdgesForOneFrame) {
  backend.PointerDown({3, 4});
  backend.Push(InputEvent::KeyDown(KeyCode::Escape));
  Frame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetMouseButtonDown(1));
  EXPECT_EQ(input.mousePosition(), Vector2(3, 4));
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
  EXPECT_EQ(input.touchCount(), 0) << "the mouse is not a touch";
  Frame();
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(input.GetKey(KeyCode::Escape));
  backend.PointerUp({3, 4});
  backend.Push(InputEvent::KeyUp(KeyCode::Escape));
  Frame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(input.GetKey(KeyCode::Escape));
}

TEST(InputTest, RemovesItselfFromTheEngine) {
  ManualClock clock;
  Engine engine(clock);
  HeadlessInput backend;
  {
    Input input(engine, backend);
  }
  EXPECT_EQ(Input::Of(engine), nullptr);
  backend.PointerDown({1, 1});
  // Running a frame after Input is destroyed shows that the engine no longer calls into it; the
  // event stays in the backend.
  RunFrames(engine, clock, 1);
  EXPECT_FALSE(backend.empty()) << "nobody polls any more";
}

}  // namespace
}  // namespace leapgrid
