// The web leaderboard client: the addresses it builds and both answer forms
// the statistics server writes.
#include "app/console/dreamlo_manager.h"

#include <gtest/gtest.h>

#include "build_settings.h"
#include "platform/base/log.h"
#include "services/stats/dreamlo_format.h"

namespace leapgrid {
namespace {

using DataType = DreamloManager::DataType;

// Names and texts are percent-escaped as one path segment each, so a slash or an ampersand typed
// by a player cannot split the address: "a/b" goes out as a%2Fb. The 0 between score and text is a
// fixed segment, as no request method takes a value for it.
TEST(DreamloManagerTest, RequestsAreGetsOnTheLeaderboardPaths) {
  const std::string base = std::string(build::kDreamloUrl) + "lb/";
  EXPECT_EQ(DreamloManager::GetWebRequestByName("pub", "Ann Lee").url, base + "pub/pipe-get/Ann%20Lee");
  EXPECT_EQ(DreamloManager::GetPrivateWebRequest("priv", "a/b", 42, "hi&bye").url, base + "priv/add/a%2Fb/42/0/hi%26bye");
  // A negative score keeps its sign, and an empty text still leaves its slash at the end of the
  // address.
  EXPECT_EQ(DreamloManager::GetReturnedPrivateWebRequest("priv", "Ann", -3, "", DataType::Json)->url,
            base + "priv/add-json/Ann/-3/0/");
  EXPECT_EQ(DreamloManager::GetReturnedPrivateWebRequest("priv", "Ann", 7, "x", DataType::Pipe)->url,
            base + "priv/add-pipe/Ann/7/0/x");
  EXPECT_EQ(DreamloManager::GetPublicWebRequest("pub", DataType::Pipe)->url, base + "pub/pipe");
  EXPECT_EQ(DreamloManager::GetPublicWebRequest("pub", DataType::Json)->url, base + "pub/json");
  EXPECT_EQ(DreamloManager::GetPublicWebRequest("pub", DataType::Json)->method, HttpMethod::Get);
  // A cast can make a DataType outside the enum; that gives no request rather than falling back to
  // one of the two forms.
  EXPECT_FALSE(DreamloManager::GetPublicWebRequest("pub", static_cast<DataType>(2)));
}

TEST(DreamloManagerTest, PipeAnswersGiveOneEntryPerNonEmptyLine) {
  // Five fields a line: name, score, seconds, text and a month-first date. The line has to be
  // split at the bars before the fields are unescaped, since "first%7Crun" would otherwise turn
  // into two fields. The empty line in the middle is skipped, not read as a broken entry.
  const std::string answer =
      "Ann%20Lee|120|4|first%7Crun|12/24/2026 21:05:00\n\nBo|-7|0||01/02/2027 03:04:05\n";
  const auto entries = DreamloManager::GetAllDataFromRequest(answer, DataType::Pipe);
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[0].name, "Ann Lee");
  EXPECT_EQ((*entries)[0].score, 120);
  EXPECT_EQ((*entries)[0].seconds, 4);
  EXPECT_EQ((*entries)[0].text, "first|run");
  EXPECT_EQ((*entries)[0].addTime, DateTime(2026, 12, 24, 21, 5, 0));
  EXPECT_EQ((*entries)[1].name, "Bo");
  EXPECT_EQ((*entries)[1].score, -7);
  // Two bars in a row still count as a field, so the text is empty and the date keeps its place.
  EXPECT_EQ((*entries)[1].text, "");
  EXPECT_EQ(DreamloManager::GetFirstDataFromRequest(answer, DataType::Pipe)->name, "Ann Lee");
}

// The JSON form has a bare object under "entry" for a single entry and an array for several, and
// both must come back as a vector.
TEST(DreamloManagerTest, JsonEntryIsOneObjectOrAnArray) {
  const std::string one =
      R"({"dreamlo":{"leaderboard":{"entry":{"name":"Ann%20Lee","score":"120","seconds":"4","text":"hi","date":"12/24/2026 21:05:00"}}}})";
  // The first entry writes its numbers as strings and the second as plain numbers; the reader has
  // to take either.
  const std::string many =
      R"({"dreamlo":{"leaderboard":{"entry":[{"name":"Ann","score":"120","seconds":"4","text":"","date":"12/24/2026 21:05:00"},)"
      R"({"name":"Bo","score":99,"seconds":1,"text":"x","date":"12/23/2026 08:00:00"}]}}})";
  const auto single = DreamloManager::GetAllDataFromRequest(one, DataType::Json);
  ASSERT_TRUE(single);
  ASSERT_EQ(single->size(), 1u);
  EXPECT_EQ((*single)[0].name, "Ann Lee");
  EXPECT_EQ((*single)[0].score, 120);
  EXPECT_EQ((*single)[0].addTime, DateTime(2026, 12, 24, 21, 5, 0));
  const auto list = DreamloManager::GetAllDataFromRequest(many, DataType::Json);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[1].name, "Bo");
  EXPECT_EQ((*list)[1].score, 99);
  EXPECT_EQ(DreamloManager::GetFirstDataFromRequest(many, DataType::Json)->name, "Ann");
}

// Ties the client to the code that writes the answers: a change of fields, escaping or date order
// on one side alone fails here.
TEST(DreamloManagerTest, TheStatisticsServersAnswersReadBackInBothForms) {
  using services::stats::LeaderboardEntry;
  // The values are picked to strain the forms: a bar inside a name, an ampersand and spaces in a
  // text, a negative score and an empty text. 2 January would come back as 1 February if day and
  // month were swapped in reading.
  const std::vector<LeaderboardEntry> board = {
      {"Ann Lee|x", 120, 4, "first run & more", DateTime(2026, 12, 24, 21, 5, 0)},
      {"Bo", -7, 0, "", DateTime(2027, 1, 2, 3, 4, 5)},
  };
  for (const auto& [form, type] : {std::pair{services::stats::PipeBoard(board), DataType::Pipe},
                                   std::pair{services::stats::JsonBoard(board), DataType::Json}}) {
    SCOPED_TRACE(form);
    const auto entries = DreamloManager::GetAllDataFromRequest(form, type);
    ASSERT_TRUE(entries);
    // Stops the test on a size mismatch, as the loop below indexes the entries by the board's
    // size.
    ASSERT_EQ(entries->size(), board.size());
    for (size_t i = 0; i < board.size(); ++i) {
      EXPECT_EQ((*entries)[i].name, board[i].name);
      EXPECT_EQ((*entries)[i].score, board[i].score);
      EXPECT_EQ((*entries)[i].seconds, board[i].seconds);
      EXPECT_EQ((*entries)[i].text, board[i].text);
      EXPECT_EQ((*entries)[i].addTime, board[i].addedAt);
    }
  }
  // The smallest boards: one entry reads back as a vector of one, while an empty board gives none
  // instead of an empty vector.
  const std::vector<LeaderboardEntry> one(board.begin(), board.begin() + 1);
  EXPECT_EQ(DreamloManager::GetAllDataFromRequest(services::stats::JsonBoard(one), DataType::Json)->size(), 1u);
  EXPECT_FALSE(DreamloManager::GetAllDataFromRequest(services::stats::JsonBoard({}), DataType::Json));
}

// Two kinds of none are told apart: an answer without entries, or an unknown type, is quiet, while
// one that cannot be read leaves a log message.
TEST(DreamloManagerTest, EmptyOrUnreadableAnswersGiveNoneAndErrorsAreLogged) {
  struct Case {
    std::string answer;
    DataType type;
    bool logged;
  };
  // The logged rows are a score that is no number, a line with three fields of five, a date that
  // does not parse, JSON cut short and an entry lacking most of its fields. The last row is a good
  // line, so only its type can be the cause of none.
  const Case cases[] = {
      {"", DataType::Pipe, false},
      {"\n\n", DataType::Pipe, false},
      {R"({"dreamlo":{"leaderboard":null}})", DataType::Json, false},
      {R"({"dreamlo":{"leaderboard":{}}})", DataType::Json, false},
      {"Ann|lots|0|x|12/24/2026 21:05:00\n", DataType::Pipe, true},
      {"Ann|1|0\n", DataType::Pipe, true},
      {"Ann|1|0|x|yesterday\n", DataType::Pipe, true},
      {"{\"dreamlo\":", DataType::Json, true},
      {R"({"dreamlo":{"leaderboard":{"entry":{"name":"Ann"}}}})", DataType::Json, true},
      {"Ann|1|0|x|12/24/2026 21:05:00\n", static_cast<DataType>(5), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Made anew for each case, so a message logged by an earlier row cannot satisfy a later one.
    // Both calls run before the check, so an unlogged row proves both of them quiet.
    log::ScopedCapture capture;
    EXPECT_FALSE(DreamloManager::GetAllDataFromRequest(c.answer, c.type));
    EXPECT_FALSE(DreamloManager::GetFirstDataFromRequest(c.answer, c.type));
    EXPECT_EQ(capture.Contains("GetAllDataFromRequest Error: "), c.logged);
  }
}

}  // namespace
}  // namespace leapgrid
