// The players-online rhythm and the redeem-code check over an in-memory
// transport; the server side has its own end-to-end tests.
#include <gtest/gtest.h>

#include <string>

#include "app/online/check_promocode.h"
#include "app/online/get_online_player_count.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/net/headless_http_client.h"
#include "platform/store/preferences.h"
#include "platform/store/scoped_temp_folder.h"

namespace leapgrid {
namespace {

// Runs both clients on a hand-driven clock with canned answers, so waits of a minute or more pass
// by running frames.
class OnlineClientsTest : public ::testing::Test {
 protected:
  OnlineClientsTest() : http(clock) { http.Attach(engine); }

  // Answers by path: the refresh period, registrations and the count.
  void Answer(std::string refresh, std::string count) {
    // refresh and count are copied when Answer is called, but promoAnswer is read through `this`
    // at each request, so a test can change it between checks.
    http.SetResponder([this, refresh, count](const HttpRequest& request) -> std::optional<HttpAnswer> {
      if (request.url.find("/RefreshTime/") != std::string::npos) return HttpAnswer{200, refresh};
      if (request.url.find("/Add/") != std::string::npos) return HttpAnswer{200, "OK"};
      if (request.url.find("/GetCount/") != std::string::npos) return HttpAnswer{200, count};
      if (request.url.find("/Promocode/") != std::string::npos) return HttpAnswer{200, promoAnswer};
      return HttpAnswer{404, ""};
    });
  }
  // The fields are set after AddComponent and still reach Start, which first runs with the frames
  // that follow; that is why the tests call Seconds before checking.
  GetOnlinePlayerCount& Counter() {
    GetOnlinePlayerCount& counter =
        engine.scene().CreateGameObject("Online").AddComponent<GetOnlinePlayerCount>();
    counter.preferences = &preferences;
    counter.appId = "7";
    counter.onGetData.Add([this] { ++data; });
    counter.onGetDataError.Add([this] { ++errors; });
    return counter;
  }
  int Sent(const std::string& part) const {
    int n = 0;
    for (const HttpRequest& request : http.sent()) n += request.url.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
  // Converts to frames at 60 a second; adding 0.5 rounds to the nearest, so 84.5 s is 5070 frames.
  void Seconds(double seconds) { RunFrames(engine, clock, static_cast<int>(seconds * 60 + 0.5)); }

  ManualClock clock;
  Engine engine{clock};
  HeadlessHttpClient http;
  ScopedTempFolder folder;
  // Built from folder, so it must be declared after it.
  PreferenceStore preferences{folder.path() / PreferenceStore::kFileName};
  log::ScopedCapture log;
  std::string promoAnswer = "No Data";
  int data = 0;
  int errors = 0;
};

TEST_F(OnlineClientsTest, RegistersEveryEightyFivePercentOfTheServersPeriod) {
  Answer("100", "12");
  GetOnlinePlayerCount& counter = Counter();
  Seconds(0.1);
  EXPECT_EQ(counter.refreshSeconds, 100);
  EXPECT_EQ(counter.appId, "Leapgrid-7");
  EXPECT_EQ(Sent("/PlayerCount/Add/Leapgrid-7/" + counter.playerId), 1);
  EXPECT_EQ(counter.onlinePlayerCount, 12);
  EXPECT_EQ(data, 1);
  EXPECT_TRUE(log.Contains("获取到刷新时间: 100"));
  EXPECT_TRUE(log.Contains("玩家登记成功"));
  EXPECT_TRUE(log.Contains("获取在线玩家数: 12"));
  // 84.6 s in all, just short of the 85 s wait; the next second takes it past.
  Seconds(84.5);
  EXPECT_EQ(Sent("/Add/"), 1);
  Seconds(1.0);
  EXPECT_EQ(Sent("/Add/"), 2);
  EXPECT_EQ(Sent("/RefreshTime/"), 1) << "the period is asked once";
}

TEST_F(OnlineClientsTest, AnUnreadablePeriodIsAskedAgainAMinuteLater) {
  Answer("abc", "1");
  GetOnlinePlayerCount& counter = Counter();
  Seconds(0.1);
  EXPECT_TRUE(log.Contains("获取刷新时间错误"));
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(counter.refreshSeconds, 0);
  // 59.1 s in all is before the 60 s retry, and the 60.6 s reached below is after it.
  Seconds(59.0);
  EXPECT_EQ(Sent("/RefreshTime/"), 1);
  Seconds(1.5);
  EXPECT_EQ(Sent("/RefreshTime/"), 2);
  EXPECT_EQ(Sent("/Add/"), 0);
}

TEST_F(OnlineClientsTest, AnUnreadableCountKeepsTheLastOneAndRaisesBothEvents) {
  // The period is valid and the count is not, so the one error comes from the count.
  Answer("100", "many");
  GetOnlinePlayerCount& counter = Counter();
  counter.onlinePlayerCount = 5;
  Seconds(0.1);
  EXPECT_EQ(counter.onlinePlayerCount, 5);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(data, 1);
  EXPECT_TRUE(log.Contains("获取在线玩家数错误"));
}

TEST_F(OnlineClientsTest, TheInstallationKeepsItsIdAcrossStarts) {
  Answer("100", "1");
  GetOnlinePlayerCount& first = Counter();
  Seconds(0.1);
  const std::string id = first.playerId;
  ASSERT_FALSE(id.empty());
  // With the first component gone, the second can get the same id only from the stored preference.
  engine.scene().Destroy(&first.gameObject());
  Seconds(0.1);
  GetOnlinePlayerCount& second = Counter();
  Seconds(0.1);
  EXPECT_EQ(second.playerId, id);
  // A second store opened on the same file shows that the id reached the disk and not just memory.
  EXPECT_EQ(PreferenceStore(folder.path() / PreferenceStore::kFileName).GetString(GetOnlinePlayerCount::kPlayerIdKey),
            id);
}

TEST_F(OnlineClientsTest, ARedeemCodeIsTrimmedEscapedAndItsAnswerHandedOver) {
  Answer("100", "1");
  CheckPromocode& check = engine.scene().CreateGameObject("Promo").AddComponent<CheckPromocode>();
  // The inner blank survives trimming because Start puts the product name in front first:
  // "Leapgrid- 7 " becomes "Leapgrid- 7".
  check.appId = " 7 ";
  check.playerId = "p1";
  // Lets Start run; before it the transport is null and Check would go straight to onError.
  Seconds(0.1);
  std::string granted;
  int refused = 0;
  promoAnswer = "coin:100";
  check.Check("  A/B 1 ", [&](const std::string& content) { granted = content; }, [&] { ++refused; });
  Seconds(0.1);
  EXPECT_EQ(granted, "coin:100");
  ASSERT_FALSE(http.sent().empty());
  // The slash in the code must be escaped, or it would split the path into another segment.
  EXPECT_NE(http.sent().back().url.find("/Promocode/Check/Leapgrid-%207/A%2FB%201"), std::string::npos)
      << http.sent().back().url;
  EXPECT_EQ(http.sent().back().Header("Player-Id"), "p1");
  EXPECT_TRUE(log.Contains("兑换码结果: coin:100"));

  // Both arrive with status 200, so it is the text that makes them refusals; granted must keep the
  // earlier content.
  for (const char* answer : {"No Data", "Error"}) {
    promoAnswer = answer;
    check.Check("X", [&](const std::string& content) { granted = content; }, [&] { ++refused; });
    Seconds(0.1);
  }
  EXPECT_EQ(refused, 2);
  EXPECT_EQ(granted, "coin:100");
}

}  // namespace
}  // namespace leapgrid
