// The settings panel's redeem-code field over an in-memory statistics server.
#include "ui/settings/redeem_code.h"

#include "app/online/check_promocode.h"
#include "platform/net/headless_http_client.h"
#include "platform/ui/input_field.h"
#include "play/game_flow_fixture.h"

namespace leapgrid::testing {
namespace {

TEST(RedeemReward, ReadsCommaSeparatedKindsAndRefusesTheRest) {
  const std::optional<RedeemReward> all = ParseRedeemReward("coin:100, health:30,role:3");
  ASSERT_TRUE(all);
  EXPECT_EQ(all->coins, 100);
  EXPECT_EQ(all->health, 30);
  EXPECT_EQ(all->roles, std::vector<int32_t>{3});
  // Refused in turn: no colon twice, no digits, a negative amount, leftover text after the number,
  // an unknown kind, an empty item after the last comma, and a number too large for int32_t.
  for (const char* bad : {"", "coin", "coin:", "coin:-5", "coin:1x", "gems:5", "coin:100,", "coin:99999999999"}) {
    EXPECT_FALSE(ParseRedeemReward(bad)) << bad;
  }
}

class RedeemCodeTest : public GameFlowTest {
 protected:
  void SetUp() override {
    BuildAndStart();
    // The responder reads `answer` when a request is made, so a test can change it after SetUp.
    http.SetResponder([this](const HttpRequest&) -> std::optional<HttpAnswer> { return HttpAnswer{200, answer}; });
    // Set after BuildAndStart, since CheckPromocode::Instance comes with the built scene.
    CheckPromocode::Instance->http = &http;
  }
  void Redeem(const std::string& code) {
    driver.Find("Canvas/GameSettingPanel/Box/RedeemCodeInput")->GetComponent<InputField>()->SetText(code);
    ASSERT_TRUE(driver.Find("Canvas/GameSettingPanel/Box")->GetComponent<RedeemCode>());
    driver.Find("Canvas/GameSettingPanel/Box")->GetComponent<RedeemCode>()->OnRedeemButtonClick();
    // Poll lets the client deliver its answer, which leads to a grant or a refusal, and Frame then
    // updates the scene before the tip is read.
    http.Poll();
    Frame();
  }

  HeadlessHttpClient http{clock};
  std::string answer = "No Data";
};

TEST_F(RedeemCodeTest, ACodeIsGrantedOnceAndRememberedInTheSave) {
  GameDataManager::playerData.coin = 3;
  answer = "coin:100,role:4";
  // The spaces are trimmed before the code is sent and recorded, so the save holds "GIFT"; 3 coins
  // plus 100 make 103.
  Redeem("  GIFT  ");
  EXPECT_EQ(TopTipText(), RedeemCode::kGrantedTip);
  EXPECT_EQ(GameDataManager::playerData.coin, 103);
  EXPECT_NE(std::find(GameDataManager::playerData.roles.begin(), GameDataManager::playerData.roles.end(), 4),
            GameDataManager::playerData.roles.end());
  EXPECT_EQ(GameDataManager::appData.usedPromocodes, std::vector<std::string>{"GIFT"});
  ASSERT_TRUE(AnswerTip("Close"));
  Frame();

  // Forgets the first request, so an empty list afterwards proves that the used code was stopped
  // before it was sent.
  http.ClearSent();
  Redeem("GIFT");
  EXPECT_EQ(TopTipText(), RedeemCode::kUsedTip);
  EXPECT_TRUE(http.sent().empty()) << "a redeemed code is not asked again";
  EXPECT_EQ(GameDataManager::playerData.coin, 103);
}

TEST_F(RedeemCodeTest, RefusedCodesAndUnreadableContentsGrantNothing) {
  // A refused code is not recorded, so the same "CODE" can be tried three times here.
  for (const char* refused : {"No Data", "Error", "gems:5"}) {
    answer = refused;
    Redeem("CODE");
    EXPECT_EQ(TopTipText(), RedeemCode::kRefusedTip) << refused;
    ASSERT_TRUE(AnswerTip("Close"));
    Frame();
  }
  EXPECT_TRUE(GameDataManager::appData.usedPromocodes.empty());
  Redeem("   ");
  EXPECT_EQ(TopTipText(), RedeemCode::kEmptyTip);
}

}  // namespace
}  // namespace leapgrid::testing
