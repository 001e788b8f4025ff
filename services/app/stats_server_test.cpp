// The statistics server end to end: the real program on free ports, driven
// over plain HTTP, its codes and boards made with the operator's commands.
#include <httplib.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "services/app/level_server_fixture.h"
#include "services/app/throttle_window.h"

namespace leapgrid::services::testing {
namespace {

// Adds HTTP access to the statistics port to the level server's fixture. Codes and boards are made
// with operator commands while the server runs, so these tests also show that it sees rows written
// by another process.
class StatsServerTest : public LevelServerTest {
 protected:
  // A status of 0 means that no HTTP answer came at all, so a check against 200 or 400 fails
  // plainly instead of reading an empty result.
  struct Answer {
    int status = 0;
    std::string body;
  };
  // The path must be percent-escaped already. An empty player id sends no Player-Id header at all,
  // which is not the same as sending an empty one.
  Answer Get(const std::string& path, const std::string& playerId = {}) {
    httplib::Client http("127.0.0.1", service->statsPort());
    httplib::Headers headers;
    if (!playerId.empty()) headers.emplace("Player-Id", playerId);
    const httplib::Result result = http.Get(path.c_str(), headers);
    if (!result) return {};
    return {result->status, result->body};
  }
  // Returns just the body, since the tests tell outcomes apart by it: the content when granted,
  // otherwise "Error" or "No Data".
  std::string Check(const std::string& escapedCode, const std::string& playerId, const std::string& app = "Leapgrid-1") {
    return Get("/Promocode/Check/" + app + "/" + escapedCode, playerId).body;
  }
  // A failed ASSERT leaves only this helper, not the test that called it; the test is marked as
  // failed but runs on.
  void MakeCode(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"promocode", "make"});
    ASSERT_EQ(Command(arguments), 0);
  }
};

TEST_F(StatsServerTest, CountsTheInstallationsSeenWithinTheRefreshPeriod) {
  // 60 is the period when the option is not given; the restart below sets 100 to show that the
  // option reaches the answer.
  EXPECT_EQ(Get("/PlayerCount/RefreshTime/Leapgrid-1").body, "60");
  EXPECT_EQ(Get("/PlayerCount/Add/Leapgrid-1/1001").status, 200);
  EXPECT_EQ(Get("/PlayerCount/Add/Leapgrid-1/1002").status, 200);
  EXPECT_EQ(Get("/PlayerCount/Add/Leapgrid-1/1001").status, 200) << "again: still one installation";
  EXPECT_EQ(Get("/PlayerCount/GetCount/Leapgrid-1").body, "2");
  EXPECT_EQ(Get("/PlayerCount/GetCount/Other-1").body, "0") << "each application counts its own";
  // In turn: no installation id, an unknown action, and an escape that is not hexadecimal.
  for (const char* bad : {"/PlayerCount/Add/Leapgrid-1", "/PlayerCount/Nothing/Leapgrid-1", "/PlayerCount/GetCount/%zz"}) {
    EXPECT_EQ(Get(bad).status, 400) << bad;
  }

  Start({"--stats-refresh-seconds", "100"});
  EXPECT_EQ(Get("/PlayerCount/RefreshTime/Leapgrid-1").body, "100");
}

// Makes one code for each bound, then redeems them. "Error" answers a code that this installation
// has had or that is used up; "No Data" answers one that is expired, revoked, unknown or meant for
// another application.
TEST_F(StatsServerTest, ARedeemCodeIsGrantedOncePerInstallationWithinItsBounds) {
  MakeCode({"A/B 1", "--content", "coin:100"});
  MakeCode({"ONCE", "--content", "health:30", "--max-uses", "1"});
  MakeCode({"OLD", "--content", "role:2", "--expires", "01/01/2020 00:00:00"});
  MakeCode({"THEIRS", "--content", "coin:5", "--app", "Other-1"});
  MakeCode({"GONE", "--content", "coin:5"});
  ASSERT_EQ(Command({"promocode", "revoke", "GONE"}), 0);
  // The second make asks for other content, and the later check still gets "health:30", so the
  // failed command left the first code as it was.
  EXPECT_NE(Command({"promocode", "make", "ONCE", "--content", "x"}), 0) << "a code is made once";

  EXPECT_EQ(Check("A%2FB%201", "player1"), "coin:100") << "an escaped slash and blank arrive";
  EXPECT_EQ(Check("A%2FB%201", "player1"), "Error") << "the same installation cannot redeem it twice";
  EXPECT_EQ(Check("A%2FB%201", "player2"), "coin:100");
  EXPECT_EQ(Check("ONCE", "player1"), "health:30");
  EXPECT_EQ(Check("ONCE", "player2"), "Error") << "used up";
  for (const char* refused : {"OLD", "THEIRS", "GONE", "NOPE"}) EXPECT_EQ(Check(refused, "player1"), "No Data") << refused;

  std::string listed;
  ASSERT_EQ(Command({"promocode", "list"}, &listed), 0);
  // Two uses after three tries: the repeated try of player1 was refused and not counted.
  EXPECT_NE(listed.find("A/B 1  content=coin:100  app=any  uses=2/unlimited"), std::string::npos) << listed;
  EXPECT_NE(listed.find("GONE  content=coin:5  app=any  uses=0/unlimited  expires=never  REVOKED"), std::string::npos);
}

TEST_F(StatsServerTest, GuessingCodesIsThrottled) {
  // Without this a new window could begin inside the loop, the count would start again, and fewer
  // than 10 requests would be refused.
  WaitForRoomInThrottleWindow();
  int refused = 0;
  // Each comparison adds 0 or 1. Of 40 guesses 30 are let through and 10 get status 429.
  for (int i = 0; i < 40; ++i) refused += Get("/Promocode/Check/Leapgrid-1/GUESS" + std::to_string(i), "guesser").status == 429;
  EXPECT_EQ(refused, 10);
  EXPECT_EQ(Check("GUESS0", "someone-else"), "No Data") << "others are not slowed down";
}

TEST_F(StatsServerTest, TheWebLeaderboardKeepsEachNamesBestScoreInBothFormats) {
  std::string codes;
  ASSERT_EQ(Command({"leaderboard", "make"}, &codes), 0);
  // "public " is 7 characters long, so the code starts at position 7 and runs to the line break.
  const std::string pub = codes.substr(7, codes.find('\n') - 7);
  // Skips the 8 characters of "private " and takes the code's 32 characters, leaving out the final
  // line break.
  const std::string pri = codes.substr(codes.find("private ") + 8, 32);
  // The JSON form changes with the number of entries: null for none, a single object for one, an
  // array for two. All three are checked in this test.
  EXPECT_EQ(Get("/lb/" + pub + "/json").body, R"({"dreamlo":{"leaderboard":null}})");
  EXPECT_EQ(Get("/lb/" + pri + "/add/Ann%20B/10/0/hi").body, "OK");
  const std::string one = Get("/lb/" + pub + "/json").body;
  EXPECT_NE(one.find(R"({"dreamlo":{"leaderboard":{"entry":{"date":)"), std::string::npos) << "one entry is an object: " << one;
  EXPECT_EQ(Get("/lb/" + pri + "/add/Ann%20B/5/0/lower").body, "OK");
  // add-pipe stores the entry and answers with the whole board, one line per entry. The text holds
  // an escaped "|", which has to come back escaped or it would read as another field separator.
  const std::string board = Get("/lb/" + pri + "/add-pipe/Bob/20/3/a%7Cb").body;
  ASSERT_EQ(std::count(board.begin(), board.end(), '\n'), 2) << board;
  EXPECT_EQ(board.rfind("Bob|20|3|a%7Cb|", 0), 0u) << "best first, the text escaped: " << board;
  EXPECT_NE(board.find("\nAnn%20B|10|0|hi|"), std::string::npos) << "a lower score leaves the entry";
  EXPECT_EQ(Get("/lb/" + pub + "/pipe-get/Ann%20B").body.rfind("Ann%20B|10|", 0), 0u);
  EXPECT_NE(Get("/lb/" + pub + "/json").body.find(R"("entry":[)"), std::string::npos);

  EXPECT_EQ(Get("/lb/" + pub + "/add/Eve/1/0/x").status, 404) << "the public code cannot write";
  EXPECT_EQ(Get("/lb/unknown/pipe").status, 404);
  EXPECT_EQ(Get("/lb/" + pri + "/add/Eve/many/0/x").status, 400);
}

// The order of calls matters: the fill asked for before a level exists is the one "nofill"
// expected in the counts at the end.
TEST_F(StatsServerTest, HouseAdsPromoteTheLevelServersLevelsAndCountFillsAndRewards) {
  Start({"--ad-seconds", "7"});
  EXPECT_EQ(Get("/Ads/Fill/Leapgrid-1/rewarded").body, "No Data") << "nothing to promote yet";
  ASSERT_EQ(UploadGolden("hazards", "ann"), 1);

  const nlohmann::json rewarded = nlohmann::json::parse(Get("/Ads/Fill/Leapgrid-1/rewarded").body);
  EXPECT_EQ(rewarded["Id"], "level-1");
  EXPECT_EQ(rewarded["Kind"], "level");
  EXPECT_EQ(rewarded["TargetId"], 1);
  EXPECT_EQ(rewarded["Seconds"], 7);
  EXPECT_FALSE(rewarded["Title"].get<std::string>().empty());
  EXPECT_EQ(nlohmann::json::parse(Get("/Ads/Fill/Leapgrid-1/banner").body)["Seconds"], 0) << "a banner pays nothing";
  EXPECT_EQ(Get("/Ads/Reward/Leapgrid-1").body, "OK");
  for (const char* bad : {"/Ads/Fill/Leapgrid-1/video", "/Ads/Fill/Leapgrid-1", "/Ads/Other/Leapgrid-1", "/Ads/Fill/%zz/banner"}) {
    EXPECT_EQ(Get(bad).status, 400) << bad;
  }

  std::string counts;
  ASSERT_EQ(Command({"ads", "counts"}, &counts), 0);
  // The lines are searched for without their day, because that is the day on which the test runs.
  for (const char* line : {"Leapgrid-1  rewarded  nofill  1", "Leapgrid-1  rewarded  fill  1",
                           "Leapgrid-1  banner  fill  1", "Leapgrid-1  rewarded  reward  1"}) {
    EXPECT_NE(counts.find(line), std::string::npos) << line << " in\n" << counts;
  }
}

TEST_F(StatsServerTest, AnalyticsBatchesKeepEachInstallationsEventsExactlyOnce) {
  // Posts one batch and gives its status, or 0 when no answer came. An empty player id leaves the
  // header out.
  const auto post = [this](const std::string& body, const std::string& playerId = "install-1") {
    httplib::Client http("127.0.0.1", service->statsPort());
    httplib::Headers headers;
    if (!playerId.empty()) headers.emplace("Player-Id", playerId);
    const httplib::Result result = http.Post("/Analytics/Events/Leapgrid-1", headers, body, "application/json");
    return result ? result->status : 0;
  };
  // In steps of 100 nanoseconds since year 1 this is 28 September 2022, 22:13:20 UTC, hence the
  // 09/28/2022 in the counts below.
  const std::string day = "638000000000000000";  // a day in 2022
  const std::string batch = R"({"Events":[{"Seq":1,"Id":"level_pass","Value":"3","Time":)" + day +
                            R"(},{"Seq":2,"Id":"level_pass","Value":"3","Time":)" + day + R"(}]})";
  EXPECT_EQ(post(batch), 200);
  EXPECT_EQ(post(batch), 200) << "sent again after a lost answer: stored once";
  EXPECT_EQ(post(batch, "install-2"), 200) << "another installation's own numbers";
  // The second batch opens with a well-formed event and fails on the next one, so it shows that a
  // batch is kept whole or not at all.
  for (const std::string& bad :
       {std::string("not json"), std::string(R"({"Events":[{"Seq":3,"Id":"ok","Value":"","Time":1},{"Seq":0}]})"),
        std::string(R"({"Events":[{"Seq":3,"Id":"","Value":"","Time":1}]})")}) {
    EXPECT_EQ(post(bad), 400) << bad;
  }
  EXPECT_EQ(post(batch, ""), 400) << "an installation names itself";

  std::string counts;
  ASSERT_EQ(Command({"analytics", "counts"}, &counts), 0);
  // Two events from each of two installations make 4. The whole output is compared, so a stray row
  // from a repeated or refused batch would fail here.
  EXPECT_EQ(counts, "09/28/2022  level_pass  3  4\n") << "nothing of the refused batches was kept";
}

}  // namespace
}  // namespace leapgrid::services::testing
