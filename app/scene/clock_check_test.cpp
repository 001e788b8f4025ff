// The main scene's reaction to a device clock running ahead of network time.
#include "app/time/check_net_time.h"
#include "play/game_flow_fixture.h"

namespace leapgrid::testing {
namespace {

class ClockCheckTest : public GameFlowTest {
 protected:
  void SetUp() override { BuildAndStart(); }
};

TEST_F(ClockCheckTest, TellsThePlayerOnceARunThatTheClockRunsAhead) {
  Transform* object = main.root->transform().Find("CheckNetTime");
  ASSERT_NE(object, nullptr);
  CheckNetTime* check = object->gameObject().GetComponent<CheckNetTime>();
  ASSERT_NE(check, nullptr);

  check->onCheatTime.Invoke();
  EXPECT_EQ(TopTipText(), "设备时间快于网络时间，请校准设备时间");
  ASSERT_TRUE(AnswerTip("Close"));
  Frame();
  check->onCheatTime.Invoke();
  EXPECT_EQ(TipCount(), 0) << "every later check stays quiet";
}

}  // namespace
}  // namespace leapgrid::testing
