// The hand that shows the pointer in pictures of scripted play, and only there.
#include "play/game_flow_fixture.h"

#include "platform/ui/image.h"

namespace leapgrid::testing {
namespace {

using PointerMarkerTest = GameFlowTest;

TEST_F(PointerMarkerTest, TheHandFollowsThePointerOnlyWhenAsked) {
  MainSceneOptions options;
  options.showPointer = true;
  Build(options);
  GameDataManager::guide.roleTip = true;
  Frame();
  GameObject* hand = driver.Find("Canvas/FingerImage/Finger");
  ASSERT_NE(hand, nullptr);
  backend.PointerMove({300.0f, 700.0f});
  Frame();
  // The position is that of the pivot, which the builder puts at the top middle of the picture, so
  // the fingertip rather than the centre lands on 300, 700.
  EXPECT_FLOAT_EQ(hand->transform().position().x, 300.0f);
  EXPECT_FLOAT_EQ(hand->transform().position().y, 700.0f);
  EXPECT_FALSE(hand->GetComponent<Image>()->raycastTarget()) << "the hand never takes a press";
}

TEST_F(PointerMarkerTest, APlayerSeesNoHand) {
  BuildAndStart();
  Frame();
  // The holder stays and only its child goes, which tells a removed hand from a marker that was
  // never built.
  ASSERT_NE(driver.Find("Canvas/FingerImage"), nullptr);
  EXPECT_EQ(driver.Find("Canvas/FingerImage/Finger"), nullptr);
}

}  // namespace
}  // namespace leapgrid::testing
