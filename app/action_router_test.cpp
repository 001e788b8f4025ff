/*
 * Sends key presses through the test backend and checks what the router makes of them: answers to
 * tips, the start button, jumps and moves of the focus. Key() runs a frame after each press,
 * because the router acts in the frame's input stage and not when the event is queued.
 */
#include "app/action_router.h"

#include <gtest/gtest.h>

#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "play/game_flow_fixture.h"
#include "play/sim/map_generator.h"
#include "play/sim/player.h"

namespace leapgrid {
namespace {

class ActionRouterTest : public testing::GameFlowTest {
 protected:
  ActionRouterTest() { BuildAndStart(); }
  void Key(KeyCode key) {
    backend.KeyPress(key);
    Frame();
  }
  GameObject* Focused() const {
    const EventSystem* events = EventSystem::current();
    return events ? events->currentSelectedGameObject() : nullptr;
  }
  float HeightOf(GameObject& object) { return object.GetComponent<RectTransform>()->worldCenter().y; }

  // Built before the constructor's body runs, so the router is already there when BuildAndStart()
  // sets up the scene.
  ActionRouter router{engine};
};

TEST_F(ActionRouterTest, EnterAndEscapeAnswerTheTopTip) {
  bool yes = false;
  bool no = false;
  ui->ShowTips("plain", {}, [&] { yes = true; });
  Frame();
  Key(KeyCode::Return);
  EXPECT_TRUE(yes);
  EXPECT_EQ(TipCount(), 0);
  ui->ShowChoiceTips("choose", {}, {}, false, [&] { yes = false; }, [&] { no = true; });
  Frame();
  Key(KeyCode::Escape);
  EXPECT_TRUE(no);
  EXPECT_EQ(TipCount(), 0);
}

TEST_F(ActionRouterTest, SpaceStartsTheLevelAndThenJumpsAsATapWould) {
  generator->findMapData = Level(WinGrid(14));
  StartLevel(LevelType::Find);
  ASSERT_TRUE(IsActive(ui->startButton->gameObject().handle()));
  Key(KeyCode::Space);
  EXPECT_FALSE(IsActive(ui->startButton->gameObject().handle()));
  Frame(20);
  ASSERT_NE(player(), nullptr);
  // The Space that pressed the start button must not count as a jump as well, so no tick is
  // recorded until W is pressed.
  EXPECT_TRUE(player()->mapRecord->tick.empty());
  Key(KeyCode::W);
  Frame();
  EXPECT_EQ(player()->mapRecord->tick.size(), 1u);
  // A tip over the level takes the keys: no jump goes through it.
  ui->ShowTips("over the level");
  Frame();
  Key(KeyCode::Space);
  EXPECT_EQ(player()->mapRecord->tick.size(), 1u);
}

TEST_F(ActionRouterTest, TabAndArrowsMoveTheFocusBetweenButtonsThatCanBePressed) {
  Key(KeyCode::Tab);
  GameObject* first = Focused();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->GetComponent<Button>(), nullptr);
  Key(KeyCode::DownArrow);
  GameObject* below = Focused();
  ASSERT_NE(below, nullptr);
  EXPECT_LT(HeightOf(*below), HeightOf(*first));
  Key(KeyCode::UpArrow);  // no level: Up moves the focus
  GameObject* above = Focused();
  ASSERT_NE(above, nullptr);
  EXPECT_GT(HeightOf(*above), HeightOf(*below));
  // Tab walks in reading order, Shift+Tab back.
  Key(KeyCode::Tab);
  EXPECT_NE(Focused(), above);
  // Shift goes down by itself and comes up only after Tab's frame, so it is still held when the
  // router reads Tab.
  backend.Push(InputEvent::KeyDown(KeyCode::LeftShift));
  Key(KeyCode::Tab);
  backend.Push(InputEvent::KeyUp(KeyCode::LeftShift));
  EXPECT_EQ(Focused(), above);
}

}  // namespace
}  // namespace leapgrid
