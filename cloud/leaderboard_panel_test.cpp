// The leaderboard panel in the real main scene against an in-memory level server.
#include "cloud/leaderboard_panel.h"

#include <gtest/gtest.h>

#include "browse/online_flow_fixture.h"

namespace leapgrid::testing {
namespace {

// Ends with a slash so that a child's name can be appended directly, as Press and PageText do.
constexpr const char* kBox = "Canvas/LeaderboardPanel/Box/";

// The id is optional because the record's field is, and because the player's own id, which Players
// passes in, may be unset.
PlayerScore PlayerRow(std::optional<std::string> id, std::string name, int32_t passed) {
  PlayerScore s;
  s.PlayerId = std::move(id);
  s.Player = std::move(name);
  s.PassedLevelCount = passed;
  return s;
}

// Builds a ranking answer: "0" followed by the rows as a JSON array. Row i has i + 1 in its name
// and the score 100 - i, so a row's expected text follows from its place: index 11 is "Player 12"
// with 89. ownAt puts the player's own id on that row; the default -1 matches no index, so the
// player is then absent from the list.
std::string Players(int count, int ownAt = -1) {
  std::vector<PlayerScore> list;
  for (int i = 0; i < count; ++i) {
    list.push_back(PlayerRow(i == ownAt ? GameDataManager::playerData.playerId : "p" + std::to_string(i),
                             "Player " + std::to_string(i + 1), 100 - i));
  }
  return "0" + nlohmann::json(list).dump();
}

// Runs each case on the panel of the real scene, found by path, and reads results back from the
// texts on screen as well as from the panel's public fields.
class LeaderboardPanelTest : public OnlineFlowTest {
 protected:
  LeaderboardPanel& Panel() const { return *driver.Find("Canvas/LeaderboardPanel")->GetComponent<LeaderboardPanel>(); }
  // Activating the panel is what starts its fetches, and Settle lets the answers arrive before a
  // test reads the rows. Tests that open it more than once hide it in between, since the fetch
  // belongs to the showing.
  void Open() {
    ui->leaderboardPanel.Get()->SetActive(true);
    Settle();
  }
  // A failed ASSERT_TRUE leaves only this helper, not the calling test, so the checks after a
  // missed click still run and may fail as a consequence.
  void Press(const std::string& button) {
    ASSERT_TRUE(Click(kBox + button)) << driver.lastFailure();
  }
  // "Index|Name|Count" of a row.
  static std::string Row(const ObjectHandle& row) {
    std::string out;
    for (const char* part : {"Index", "|Name", "|Count"}) {
      // The bar at the start of a part does two jobs: it asks for a separator in the result, and
      // part + 1 skips it to give the child's name. A row with three empty texts therefore reads
      // "||".
      const bool joined = part[0] == '|';
      Transform* t = row.Get()->transform().Find(joined ? part + 1 : part);
      out += (joined ? "|" : "") + t->gameObject().GetComponent<Text>()->text();
    }
    return out;
  }
  std::string PageText() const { return TextOf(std::string(kBox) + "PageText"); }
};

// 25 rows at ten a page make three pages, the last one half full, so one ranking covers a full
// page, a partial page and the wrap in both directions.
TEST_F(LeaderboardPanelTest, PagesOfTenWrapAtBothEnds) {
  StartOnline();
  levels.Answer("get_player_rank_0", Players(25));
  levels.Answer("get_player_score", "1");
  Open();
  EXPECT_EQ(TextOf(std::string(kBox) + "RankTitle"), "累计通关数量");
  ASSERT_EQ(Panel().items.size(), 10u);
  EXPECT_EQ(PageText(), "1/3");
  EXPECT_EQ(Row(Panel().items[0]), "NO.1|Player 1|100");
  Press("RightArrow");
  EXPECT_EQ(PageText(), "2/3");
  // Slot 9 of the second page is list index 10 + 9 = 19, hence NO.20 with the score 100 - 19 = 81.
  EXPECT_EQ(Row(Panel().items[9]), "NO.20|Player 20|81");
  Press("RightArrow");
  EXPECT_EQ(PageText(), "3/3");
  // The third page holds indices 20 to 24 in slots 0 to 4. Slot 5 showed NO.16 on the page before,
  // so its empty texts also prove that unused rows are cleared when the page turns.
  EXPECT_EQ(Row(Panel().items[4]), "NO.25|Player 25|76");
  EXPECT_EQ(Row(Panel().items[5]), "||");
  Press("RightArrow");
  EXPECT_EQ(PageText(), "1/3");
  Press("LeftArrow");
  EXPECT_EQ(PageText(), "3/3");
}

// The own row takes rank and count from the ranking if the player's id is in it, else the count
// from the separate score answer with "--" for the rank, else "--" for both. The name is expected
// from the local player data in all three cases, even where the list calls that row "Player 12".
TEST_F(LeaderboardPanelTest, TheOwnRowComesFromTheListOrFromItsOwnAnswer) {
  StartOnline();
  const std::string name = GameDataManager::playerData.playerName.value_or("");
  struct Case {
    const char* name;
    std::string ranking;
    std::string own;
    std::string row;
  };
  PlayerScore self;
  self.PlayerId = GameDataManager::playerData.playerId;
  self.PassedLevelCount = 4;
  const Case cases[] = {
      {"in the list", Players(15, 11), "1", "NO.12|" + name + "|89"},
      {"outside the list", Players(15), "0" + nlohmann::json(self).dump(), "--|" + name + "|4"},
      {"nowhere", "1", "1", "--|" + name + "|--"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An answer without data leaves the lists as they were, so rows kept from the case before
    // would make "nowhere" pass or fail on old data.
    Panel().playerScoreList.clear();
    Panel().selfPlayerScore.reset();
    levels.Answer("get_player_rank_0", c.ranking);
    levels.Answer("get_player_score", c.own);
    Open();
    EXPECT_EQ(Row(Panel().selfItem), c.row);
    ui->leaderboardPanel.Get()->SetActive(false);
  }
  // Read after the loop, when the texts still show the last case, whose ranking was empty.
  EXPECT_EQ(PageText(), "1/1") << "an empty ranking has one page";
  EXPECT_EQ(Row(Panel().items[0]), "||");
}

// Counts requests to tell a switch from a showing: going back to a ranking whose list is already
// filled sends nothing, while hiding and showing the panel fetches again.
TEST_F(LeaderboardPanelTest, ARankingIsFetchedOncePerShowing) {
  StartOnline();
  levels.Answer("get_player_rank_0", Players(3));
  levels.Answer("get_player_score", "1");
  CreatorScore creator;
  creator.CreatorId = "c1";
  creator.Creator = "Maker";
  creator.TotalLike = 42;
  levels.Answer("get_creator_rank_0", "0" + nlohmann::json(std::vector<CreatorScore>{creator}).dump());
  levels.Answer("get_creator_score", "1");
  Open();
  Press("RightTypeArrow");
  Settle();
  EXPECT_EQ(TextOf(std::string(kBox) + "RankTitle"), "累计获赞数量");
  EXPECT_EQ(Row(Panel().items[0]), "NO.1|Maker|42");
  // Both lists have rows by now, so neither of these two switches may add a request; the counts
  // below stay at 1.
  Press("LeftTypeArrow");
  Press("RightTypeArrow");
  Settle();
  EXPECT_EQ(levels.Count("get_creator_rank_0"), 1);
  EXPECT_EQ(levels.Count("get_player_rank_0"), 1);
  EXPECT_EQ(levels.Last("get_creator_score").query.at("id"), GameDataManager::playerData.playerId.value_or(""));
  // The creator ranking is the one on show when the panel is hidden, so its count is the one that
  // must rise to 2 on the next showing.
  ui->leaderboardPanel.Get()->SetActive(false);
  Open();
  EXPECT_EQ(levels.Count("get_creator_rank_0"), 2) << "showing the panel again fetches the ranking shown";
}

TEST_F(LeaderboardPanelTest, ANameTooLongForItsRowIsCut) {
  StartOnline();
  // Twenty characters of three UTF-8 bytes each: the expected text keeps twelve whole characters
  // and adds "...", which a cut by bytes would not give.
  const std::vector<PlayerScore> wide{PlayerRow("p0", "一二三四五六七八九十一二三四五六七八九十", 7)};
  levels.Answer("get_player_rank_0", "0" + nlohmann::json(wide).dump());
  levels.Answer("get_player_score", "1");
  Open();
  EXPECT_EQ(Row(Panel().items[0]), "NO.1|一二三四五六七八九十一二...|7");
}

TEST_F(LeaderboardPanelTest, ARankingThatCannotBeHadSaysSoOncePerFetch) {
  StartOnline();
  struct Case {
    const char* name;
    const char* answer;  // null: the server is not reached (HTTP 404 here)
  };
  const Case cases[] = {{"no connection", nullptr}, {"server error", "2Server Error"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Makes the ranking and the own score fail together for both types, so that a second tip for
    // the own row would show up in the tip count.
    for (const char* action : {"get_player_rank_0", "get_player_score", "get_creator_rank_0", "get_creator_score"}) {
      if (c.answer) levels.Answer(action, c.answer);
      else levels.Forget(action);
    }
    Open();
    EXPECT_EQ(TipCount(), 1) << "the own row's failure adds no second tip";
    EXPECT_EQ(TopTipText(), "获取数据失败");
    EXPECT_EQ(PageText(), "1/1");
    EXPECT_EQ(Row(Panel().items[0]), "||");
    // The tip is closed before the next step, so the tip read after switching must come from the
    // new fetch and not from this one.
    ASSERT_TRUE(AnswerTip("Close"));
    Frame();
    Press("RightTypeArrow");
    Settle();
    EXPECT_EQ(TopTipText(), "获取数据失败") << "the other ranking, fetched, fails too";
    ASSERT_TRUE(AnswerTip("Close"));
    Frame();
    EXPECT_TRUE(IsActive(ui->leaderboardPanel)) << "the panel stays up";
    // Closed before the answer comes: nothing pops up over the start screen.
    Press("LeftTypeArrow");
    // The player list is still empty, so the press above has started a fetch; hiding the panel
    // before Settle makes its failure arrive while the panel is inactive. The press also returns
    // to the player ranking, where the next case starts.
    ui->leaderboardPanel.Get()->SetActive(false);
    Settle();
    EXPECT_EQ(TipCount(), 0);
  }
}

}  // namespace
}  // namespace leapgrid::testing
