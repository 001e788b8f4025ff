// The level server end to end: the real program on a free port, driven
// through its wire form.
#include <gtest/gtest.h>

#include <set>

#include "level/compress_string.h"
#include "services/app/level_server_fixture.h"
#include "services/app/throttle_window.h"

namespace leapgrid::services::testing {
namespace {

// Follows one upload through every way of reading it back: the upload's own answer, the lookup by
// id, the creator's list and the operator's `show` command.
TEST_F(LevelServerTest, AnUploadIsReplayedStoredAndServed) {
  const GoldenLevel golden = LoadGolden("hazards");
  const Envelope stored = client->Post("set_level", Upload(golden, "ann", "Spikes"), "ann");
  ASSERT_EQ(stored.type, 0) << stored.payload;
  const nlohmann::json level = stored.json();
  EXPECT_EQ(level["Id"], 1);
  EXPECT_EQ(level["Title"], "Spikes");
  EXPECT_EQ(level["CreatorId"], "ann");
  EXPECT_EQ(level["Record"], golden.record);
  EXPECT_NE(level["UploadTime"], "01/01/0001 00:00:00");
  EXPECT_EQ(level["CreatTime"], "12/01/2026 10:00:00");
  EXPECT_EQ(level["PlayCount"], 0);
  EXPECT_EQ(level["PassRate"], 0.0);
  // Both sides are unpacked before comparing, so the test asks for the same grid and not for the
  // same packed text.
  EXPECT_EQ(CompressString::GetDatasetByString(level["LevelStr"].get<std::string>(), UnpackLimit::kLevelGrid),
            CompressString::GetDatasetByString(golden.levelStr, UnpackLimit::kLevelGrid));

  // The lookup must return exactly what the upload answered, field for field.
  EXPECT_EQ(Level(1), level);
  const Envelope own = client->Get("get_levels_of_creator?id=ann");
  ASSERT_EQ(own.type, 0);
  EXPECT_EQ(own.json(), nlohmann::json::array({level}));
  EXPECT_EQ(client->Get("get_level_by_id?id=2").type, 1);  // no such level: no data

  // The verified run is kept with the level.
  std::string shown;
  // The command runs as a separate process on the same storage while the server is up, so it sees
  // what was really stored.
  ASSERT_EQ(Command({"level", "show", "1"}, &shown), 0);
  EXPECT_EQ(nlohmann::json::parse(shown)["verified_steps"], golden.steps);
}

TEST_F(LevelServerTest, UploadsAreRefusedWithTheCodesTheGameKnows) {
  // Ann's level gives the later cases something to collide with: its grid for the repeated one,
  // its id for the foreign one.
  ASSERT_EQ(UploadGolden("hazards", "ann"), 1);
  // This grid is never stored in the test, so the cases built on it cannot be refused as repeats.
  const GoldenLevel keys = LoadGolden("keys");
  nlohmann::json othersLevel = Upload(keys, "bob");
  othersLevel["Id"] = 1;  // ann's level
  nlohmann::json unknownLevel = Upload(keys, "bob");
  unknownLevel["Id"] = 77;
  nlohmann::json losing = Upload(keys, "bob");
  losing["Record"] = "1,2,3";
  struct Case {
    const char* name;
    nlohmann::json body;
    // The sender, kept apart from the creator id in the body so that the two can disagree.
    std::string player;
    const char* code;
  };
  const std::vector<Case> cases{
      {"the same grid again", Upload(LoadGolden("hazards"), "bob"), "bob", "LevelStr Repeated"},
      {"another creator's level id", othersLevel, "bob", "Creator Id Verify Failed"},
      {"a level id nobody has", unknownLevel, "bob", "Creator Id Verify Failed"},
      {"a creator id the sender is not", Upload(keys, "ann"), "bob", "Creator Id Verify Failed"},
      {"a record that does not win", losing, "bob", "Record Verify Failed"},
  };
  // Taken after ann's upload and compared once after all the cases, so a refusal that left any
  // trace in the store fails the test.
  const auto before = Snapshot();
  for (const Case& c : cases) {
    const Envelope answer = client->Post("set_level", c.body, c.player);
    // A refusal is type 2 with the code as its payload, unlike type 1, which stands for no data.
    EXPECT_EQ(answer.type, 2) << c.name;
    EXPECT_EQ(answer.payload, c.code) << c.name;
  }
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(LevelServerTest, QuotesAndBackslashesSurviveTheGamesUnescape) {
  const std::string title = R"(say "hi" \o/ \u0041)";
  const Envelope stored = client->Post("set_level", Upload(LoadGolden("hazards"), "ann", title), "ann");
  ASSERT_EQ(stored.type, 0) << stored.payload;
  EXPECT_EQ(stored.json()["Title"], title);
  EXPECT_EQ(Level(1)["Title"], title);
  // The content puts a backslash directly before a quote, a pair that goes wrong if the two are
  // escaped or unescaped in the wrong order.
  const Envelope comments = client->Post(
      "set_comment_new", {{"LevelId", 1}, {"PlayerId", "bob"}, {"Player", R"(B"o\b)"}, {"Content", R"(a\"b)"}}, "bob");
  ASSERT_EQ(comments.type, 0) << comments.payload;
  EXPECT_EQ(comments.json()[0]["Player"], R"(B"o\b)");
  EXPECT_EQ(comments.json()[0]["Content"], R"(a\"b)");
}

TEST_F(LevelServerTest, ACreatorUpdatesTheirOwnLevelInPlace) {
  ASSERT_EQ(UploadGolden("hazards", "ann"), 1);
  // Cast before the update, so the later like count shows whether the row was changed in place or
  // replaced.
  ASSERT_EQ(client->Post("add_like_new", {"1", "1"}, "bob").type, 0);
  nlohmann::json update = Upload(LoadGolden("keys"), "ann", "Keys now");
  // An id that belongs to the sender turns the upload into an update. The same id sent by another
  // player is refused.
  update["Id"] = 1;
  const Envelope answer = client->Post("set_level", update, "ann");
  ASSERT_EQ(answer.type, 0) << answer.payload;
  EXPECT_EQ(answer.json()["Id"], 1);
  EXPECT_EQ(answer.json()["Title"], "Keys now");
  EXPECT_EQ(answer.json()["LikeCount"], 1);  // the votes stay with the level
  EXPECT_EQ(answer.json()["Record"], LoadGolden("keys").record);
  // The old grid is free again.
  EXPECT_EQ(UploadGolden("hazards", "bob"), 2);
}

class LevelServerCapTest : public LevelServerTest {
 protected:
  // Replaces the base version instead of calling it, since the option has to be there when the
  // program starts.
  void SetUp() override { Start({"--max-levels-per-creator", "2"}); }
};

TEST_F(LevelServerCapTest, TheCreatorsCapAnswersMaxLevelCount) {
  EXPECT_EQ(UploadGolden("hazards", "ann"), 1);
  EXPECT_EQ(UploadGolden("keys", "ann"), 2);
  // Posted directly because UploadGolden would fail the test on a refusal, which is the expected
  // answer here. Bob's later upload of the same grid gets id 3, so the refused attempt used up
  // neither the grid nor an id.
  const Envelope third = client->Post("set_level", Upload(LoadGolden("portals"), "ann"), "ann");
  EXPECT_EQ(third.payload, "MaxLevelCount");
  EXPECT_EQ(UploadGolden("portals", "bob"), 3);  // the cap is per creator
  const Envelope creator = client->Get("get_creator_score?id=ann");
  ASSERT_EQ(creator.type, 0);
  EXPECT_EQ(creator.json()["LevelCount"], 2);
}

TEST_F(LevelServerTest, EachPlayerHoldsOneVoteWithinMinusOneToOne) {
  ASSERT_EQ(UploadGolden("hazards", "ann"), 1);
  struct Step {
    std::string player;
    std::string change;
    // Totals over all players after the step, not the sender's own vote.
    int likes, dislikes;
  };
  // A player's vote is the old vote plus the change, held between -1 and 1. Bob goes to 1 and
  // stays there for the next two steps, then 1 - 2 gives -1, and another -1 leaves it at that. His
  // last +2 gives -1 + 2 = 1, which moves one vote from the dislikes to the likes: 1 and 2 become
  // 2 and 1.
  const std::vector<Step> steps{
      {"bob", "1", 1, 0},   {"bob", "1", 1, 0},    // liking a liked level changes nothing
      {"bob", "2", 1, 0},                           // nor does a change beyond +1
      {"bob", "-2", 0, 1},  {"bob", "-1", 0, 1},   // a like becomes a dislike, once
      {"carol", "1", 1, 1}, {"dave", "-1", 1, 2},  // other players vote apart
      {"bob", "2", 2, 1},
  };
  for (const Step& step : steps) {
    // The body is a list of level id and change, both sent as text.
    ASSERT_EQ(client->Post("add_like_new", {"1", step.change}, step.player).type, 0);
    const nlohmann::json level = Level(1);
    EXPECT_EQ(level["LikeCount"], step.likes) << step.player << " " << step.change;
    EXPECT_EQ(level["DislikeCount"], step.dislikes) << step.player << " " << step.change;
    EXPECT_EQ(level["TotalLike"], step.likes - step.dislikes);
  }
  // The creator's totals follow from their only level: 2 likes less 1 dislike is 1.
  const nlohmann::json creator = client->Get("get_creator_score?id=ann").json();
  EXPECT_EQ(creator["TotalLike"], 1);
  EXPECT_EQ(creator["LikeCount"], 2);
  // Votes cast today rank the level in every window that holds today.
  for (const char* rank : {"get_rank_level_0", "get_rank_level_1", "get_rank_level_3", "get_rank_level_4"}) {
    const Envelope list = client->Get(rank);
    ASSERT_EQ(list.type, 0) << rank;
    ASSERT_EQ(list.json().size(), 1u) << rank;
    EXPECT_EQ(list.json()[0]["Id"], 1);
  }
  // A ranking without entries is an empty list, not a "no data" answer.
  EXPECT_EQ(client->Get("get_rank_level_2").json(), nlohmann::json::array());
  EXPECT_EQ(client->Post("add_like_new", {"9", "1"}, "bob").type, 1);  // no such level
}

TEST_F(LevelServerTest, PlaysAndPassesCountOncePerPlayer) {
  ASSERT_EQ(UploadGolden("hazards", "ann"), 1);
  // Each player reports twice, so four reports must give a play count of 2.
  for (const char* player : {"bob", "bob", "carol", "carol"}) {
    ASSERT_EQ(client->Get("add_level_play?id=1", player).type, 0);
  }
  ASSERT_EQ(client->Get("add_level_pass?id=1", "bob").type, 0);
  // Bob's repeated pass must not count: 1 pass over 2 plays gives the rate 0.5 below, where a
  // second one would give 1.0.
  ASSERT_EQ(client->Get("add_level_pass?id=1", "bob").type, 0);
  nlohmann::json level = Level(1);
  EXPECT_EQ(level["PlayCount"], 2);
  EXPECT_EQ(level["PassCount"], 1);
  EXPECT_DOUBLE_EQ(level["PassRate"].get<double>(), 0.5);
  // A pass without a play reported counts the play too.
  ASSERT_EQ(client->Get("add_level_pass?id=1", "dave").type, 0);
  level = Level(1);
  EXPECT_EQ(level["PlayCount"], 3);
  EXPECT_EQ(level["PassCount"], 2);
  EXPECT_EQ(client->Get("add_level_play?id=5", "bob").type, 1);
}

TEST_F(LevelServerTest, AReplayFailureAndItsCorrectionCountOncePerPlayer) {
  ASSERT_EQ(UploadGolden("hazards", "ann"), 1);
  const std::vector<std::pair<std::string, int>> reports{{"bob", 1}, {"bob", 1}, {"carol", 1}, {"bob", -1}, {"bob", -1}};
  // The count is of players whose failure report stands. Bob's repeat leaves it at 1, carol makes
  // it 2, and bob's correction brings it back to 1. His second correction has nothing left to take
  // back, so it must not cancel carol's report and reach 0.
  const std::vector<int> expected{1, 1, 2, 1, 1};
  for (size_t i = 0; i < reports.size(); ++i) {
    ASSERT_EQ(client->Post("add_recordfail", {1, reports[i].second}, reports[i].first).type, 0);
    EXPECT_EQ(Level(1)["RecordFail"], expected[i]) << i;
  }
}

TEST_F(LevelServerTest, CommentsAreListedAndThrottledPerPlayer) {
  // The ten accepted comments and the refused one must fall into the same throttle window. If the
  // window turned over in between, the eleventh would be let through and the test would fail by
  // chance.
  WaitForRoomInThrottleWindow();
  ASSERT_EQ(UploadGolden("hazards", "ann"), 1);
  // A level without comments answers with an empty list, while a level that does not exist answers
  // with type 1, as checked at the end.
  EXPECT_EQ(client->Get("get_comment_new?id=1").json(), nlohmann::json::array());
  nlohmann::json comment{{"Id", 0}, {"LevelId", 1}, {"PlayerId", "bob"}, {"Player", "Bob"},
                         {"Content", "好难 😀"}, {"Time", "12/24/2026 10:00:00"}};
  const Envelope first = client->Post("set_comment_new", comment, "bob");
  ASSERT_EQ(first.type, 0) << first.payload;
  // Posting answers with the level's comment list, so the new comment can be checked without
  // another request.
  ASSERT_EQ(first.json().size(), 1u);
  EXPECT_EQ(first.json()[0]["Content"], "好难 😀");
  EXPECT_EQ(first.json()[0]["Player"], "Bob");
  // Starts at 1 because the first comment has already used one of the ten places.
  for (int i = 1; i < 10; ++i) {
    comment["Content"] = "again " + std::to_string(i);
    ASSERT_EQ(client->Post("set_comment_new", comment, "bob").type, 0) << i;
  }
  const Envelope throttled = client->Post("set_comment_new", comment, "bob");
  EXPECT_EQ(throttled.payload, "Too Many Requests");
  comment["PlayerId"] = "carol";
  const Envelope other = client->Post("set_comment_new", comment, "carol");
  ASSERT_EQ(other.type, 0);
  // Ten from bob and one from carol. This also shows that the throttled comment was not stored,
  // and that bob's limit does not hold carol back.
  EXPECT_EQ(other.json().size(), 11u);
  // The newest comment comes last in the list.
  EXPECT_EQ(client->Get("get_comment_new?id=1").json().back()["PlayerId"], "carol");
  EXPECT_EQ(client->Get("get_comment_new?id=3").type, 1);
}

TEST_F(LevelServerTest, RankingsNamesAndPresence) {
  ASSERT_EQ(UploadGolden("hazards", "ann"), 1);
  auto score = [](const char* id, const char* name, int passed) {
    return nlohmann::json{{"Id", 0}, {"PlayerId", id}, {"Player", name}, {"PassedLevelCount", passed},
                          {"PlayAdsCount", 0}, {"ModifyTime", "01/01/0001 00:00:00"}};
  };
  // Bob, with the lower count, is sent first, so an answer in order of arrival would fail the
  // ranking check.
  ASSERT_EQ(client->Post("set_player_passed_level_count", score("bob", "Bob", 7), "bob").type, 0);
  ASSERT_EQ(client->Post("set_player_passed_level_count", score("carol", "Carol", 12), "carol").type, 0);
  const nlohmann::json ranking = client->Get("get_player_rank_0").json();
  ASSERT_EQ(ranking.size(), 2u);
  EXPECT_EQ(ranking[0]["PlayerId"], "carol");
  EXPECT_EQ(ranking[1]["PassedLevelCount"], 7);
  EXPECT_EQ(client->Get("get_player_score?id=bob").json()["PassedLevelCount"], 7);
  EXPECT_EQ(client->Get("get_player_score?id=nobody").type, 1);

  ASSERT_EQ(client->Post("change_name", {{"Id", "ann"}, {"Name", "安娜"}}, "ann").type, 0);
  // The level was uploaded before the name change, so the new name has to reach levels that are
  // already stored.
  EXPECT_EQ(Level(1)["Creator"], "安娜");
  EXPECT_EQ(client->Get("get_creator_rank_0").json()[0]["Creator"], "安娜");
  EXPECT_EQ(client->Get("get_creator_rank_1").json()[0]["LevelCount"], 1);

  // The answer is the number of distinct players online: 1 with bob, 2 with carol, and still 2
  // when bob reports again.
  EXPECT_EQ(client->Post("add_player_online_new", {{"Id", "bob"}}, "bob").payload, "1");
  EXPECT_EQ(client->Post("add_player_online_new", {{"Id", "carol"}}, "carol").payload, "2");
  EXPECT_EQ(client->Post("add_player_online_new", {{"Id", "bob"}}, "bob").payload, "2");
  EXPECT_EQ(client->Get("get_player_online_count").payload, "2");
  EXPECT_EQ(client->Get("get_time").type, 0);
}

TEST_F(LevelServerTest, RandomLevelsAreAFairSampleThatChangesPerCall) {
  // Many levels, written straight into the store, with holes where levels were removed.
  constexpr int kLevels = 200;
  // Goes around the upload, whose replay would need a winning record and a different grid for each
  // of the 200 levels. The rows are written through a second connection while the server runs.
  storage.Open()->Write([](Session& session) {
    for (int id = 1; id <= kLevels; ++id) {
      session.Execute(
          "INSERT INTO levels (id, title, level_str, grid_hash, creator_id, creat_time, upload_time, modify_time, "
          "record, verified_steps) VALUES (?, '', '', ?, 'maker', 0, 0, 0, '', 0)",
          {int64_t{id}, "hash" + std::to_string(id)});
    }
    // Removes ids 3, 13, up to 193, which is 20 levels. A sampler that picks ids from the range
    // without checking them would hit these holes.
    session.Execute("DELETE FROM levels WHERE id % 10 = 3");
  });
  std::set<int> seen;
  std::set<std::vector<int>> answers;
  for (int call = 0; call < 100; ++call) {
    const Envelope answer = client->Get("get_random_levels");
    ASSERT_EQ(answer.type, 0);
    std::vector<int> ids;
    for (const auto& level : answer.json()) ids.push_back(level["Id"].get<int>());
    ASSERT_EQ(ids.size(), 30u);
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size()) << "a level came twice";
    for (const int id : ids) EXPECT_NE(id % 10, 3) << "a removed level came back";
    seen.insert(ids.begin(), ids.end());
    // Sorted so that two answers with the same levels in another order count as one.
    std::sort(ids.begin(), ids.end());
    answers.insert(ids);
  }
  // 200 - 20 = 180 levels must all turn up. With 30 of 180 drawn evenly, one level is missed by a
  // call with chance 5/6, and by all 100 calls with about 1 in 80 million, so an even sampler
  // practically never fails here.
  EXPECT_EQ(seen.size(), static_cast<size_t>(kLevels - kLevels / 10));  // every level had its chance
  // Leaves room for up to four repeated answers among the 100 calls, while a sample that stays
  // fixed or rotates through a few sets fails.
  EXPECT_GT(answers.size(), 95u);
}

TEST_F(LevelServerTest, CollectionsComeFromTheOperatorsCommands) {
  ASSERT_EQ(UploadGolden("hazards", "ann"), 1);
  ASSERT_EQ(UploadGolden("keys", "bob"), 2);
  EXPECT_EQ(client->Get("get_collections").json(), nlohmann::json::array());
  std::string id;
  // The levels are given against their id order, so finding level 2 first below proves that the
  // operator's order is kept.
  ASSERT_EQ(Command({"collection", "add", "--title", "精选", "--title-en", "Picks", "--levels", "2,1"}, &id), 0);
  // The command prints the bare id and a line break, which a script can pass on to `edit` or
  // `remove`.
  EXPECT_EQ(id, "1\n");
  nlohmann::json collections = client->Get("get_collections").json();
  ASSERT_EQ(collections.size(), 1u);
  EXPECT_EQ(collections[0]["title"], "精选");
  EXPECT_EQ(collections[0]["title_EN"], "Picks");
  ASSERT_EQ(collections[0]["levelDatas"].size(), 2u);
  EXPECT_EQ(collections[0]["levelDatas"][0]["Id"], 2);

  // Level 1 exists and 99 does not, so this would catch an edit that stores the valid part of the
  // list before it fails.
  EXPECT_NE(Command({"collection", "edit", "1", "--levels", "1,99"}), 0);  // no level 99: nothing changes
  EXPECT_EQ(client->Get("get_collections").json(), collections);
  ASSERT_EQ(Command({"collection", "edit", "1", "--levels", "1"}), 0);
  EXPECT_EQ(client->Get("get_collections").json()[0]["levelDatas"].size(), 1u);
  // Removing a level also takes it out of its collections. The collection itself stays, now with
  // an empty list, and ann still has a creator entry with a count of 0.
  ASSERT_EQ(Command({"level", "remove", "1"}), 0);
  EXPECT_EQ(client->Get("get_collections").json()[0]["levelDatas"], nlohmann::json::array());
  EXPECT_EQ(client->Get("get_level_by_id?id=1").type, 1);
  EXPECT_EQ(client->Get("get_creator_score?id=ann").json()["LevelCount"], 0);
  ASSERT_EQ(Command({"collection", "remove", "1"}), 0);
  EXPECT_EQ(client->Get("get_collections").json(), nlohmann::json::array());
}

TEST_F(LevelServerTest, ExportAndImportCarryTheWholeStore) {
  // A level, a vote and a comment put rows into several tables, so the round trip is not a
  // comparison of empty ones.
  ASSERT_EQ(UploadGolden("hazards", "ann"), 1);
  ASSERT_EQ(client->Post("add_like_new", {"1", "1"}, "bob").type, 0);
  ASSERT_EQ(client->Post("set_comment_new",
                         {{"LevelId", 1}, {"PlayerId", "bob"}, {"Player", "Bob"}, {"Content", "nice"}}, "bob")
                .type,
            0);
  std::string exported;
  ASSERT_EQ(Command({"export"}, &exported), 0);
  std::string counts;
  ASSERT_EQ(Command({"counts"}, &counts), 0);
  // `counts` prints one line per table, the name followed by the number. The line break in the
  // searched text keeps 1 from matching 10.
  EXPECT_NE(counts.find("levels 1\n"), std::string::npos) << counts;
  EXPECT_NE(counts.find("comments 1\n"), std::string::npos) << counts;

  // A second, separate store to import into. The export file is put in its data folder.
  TestStorage copy;
  const std::filesystem::path file = copy.dataDir() / "export.json";
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the import reads it.
  std::ofstream(file) << exported;
  std::vector<std::string> arguments{"import", file.string()};
  for (const std::string& argument : copy.Arguments()) arguments.push_back(argument);
  ASSERT_EQ(RunServices(arguments), 0);
  // Exporting the copy must give the same document as the original, so anything the import dropped
  // or changed shows up here.
  EXPECT_EQ(ExportDatabase(*copy.Open(), app::AllComponents()), nlohmann::ordered_json::parse(exported));
  // A second import into a store that is no longer empty is refused.
  EXPECT_NE(RunServices(arguments), 0);
}

TEST_F(LevelServerTest, TheServiceKeepsNoStateOfItsOwn) {
  ASSERT_EQ(UploadGolden("hazards", "ann"), 1);
  ASSERT_EQ(client->Post("add_like_new", {"1", "1"}, "bob").type, 0);
  // The program has to end with exit code 0 when it is stopped, before a new one is started on the
  // same storage.
  EXPECT_EQ(service->Stop(), 0);
  // Replaces both the process and the client, since the new process may listen on another port.
  Start();
  EXPECT_EQ(Level(1)["LikeCount"], 1);
  ASSERT_EQ(client->Post("add_like_new", {"1", "1"}, "bob").type, 0);  // bob's vote survived the restart
  // Bob's stored vote is already 1, so liking again changes nothing. Had the server kept votes
  // only in memory, the restart would have forgotten his and the count would now be 2.
  EXPECT_EQ(Level(1)["LikeCount"], 1);
}

}  // namespace
}  // namespace leapgrid::services::testing
