// Malformed and hostile requests: each gets a clear error, none crashes the
// service, and none leaves anything in the store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/compress_string.h"
#include "platform/base/base64.h"
#include "services/app/level_server_fixture.h"

namespace leapgrid::services::testing {
namespace {

// One row of the table: a request and the answer it has to get. The body is used for POST only,
// and an empty player sends no header at all.
struct BadRequest {
  const char* name;
  std::string method;  // "GET" or "POST"
  // Without the leading slash, which the client puts in front.
  std::string path;    // endpoint and query
  std::string body;    // the raw body for POST
  std::string player;  // the Player-Id header
  int status;
  // Compared with the answer's text after its first character: "2Bad Id" is unpacked to type 2 and
  // payload "Bad Id".
  const char* code;
};

// Builds a level's grid as text, with a comma after each cell, the last of a row included: Grid(2,
// 2, -1) gives "10,10," and "-1,-1," with a line break between them.
std::string Grid(int width, int height, int cell) {
  std::string text;
  for (int y = 0; y < height; ++y) {
    if (y > 0) text += '\n';
    // The top row holds 10 whatever the cell is, so the value under test stands only in the rows
    // below it.
    for (int x = 0; x < width; ++x) text += std::to_string(y == 0 ? 10 : cell) + ",";
  }
  return text;
}

// PackBody has already escaped the Base64 signs, so the result goes into a row as it is, without
// Escaped.
std::string Json(const nlohmann::json& json) { return PackBody(json.dump()); }

// For Base64 built straight from bytes, which does not pass through PackBody and still has its
// plain signs. std::string(1, c) in the last branch makes the whole conditional a std::string; a
// bare char would not fit with the literals.
std::string Escaped(const std::string& packed) {
  std::string out;
  for (const char c : packed) out += c == '+' ? "%2b" : c == '/' ? "%2f" : c == '=' ? "%3d" : std::string(1, c);
  return out;
}

// Most rows with a JSON body start from a good one and change a single field, so that the expected
// code can be put down to that field.
std::vector<BadRequest> Cases(const GoldenLevel& golden) {
  // The creator is "ann", so rows sent by "ann" pass as the owner's, and the forged upload differs
  // from a good one only in its header, "bob".
  const nlohmann::json good = Upload(golden, "ann");
  auto with = [&](const char* key, nlohmann::json value) {
    nlohmann::json body = good;
    // Replaces the field in a copy, so rows do not affect each other. A nullptr value leaves the
    // key in place with a JSON null; it does not remove it.
    body[key] = std::move(value);
    return Json(body);
  };
  // Level 1 is the one the test uploads before it sends any row, so these comments name a level
  // that exists.
  const nlohmann::json comment{{"LevelId", 1}, {"PlayerId", "bob"}, {"Player", "Bob"}, {"Content", "hi"}};
  auto commentWith = [&](const char* key, nlohmann::json value) {
    nlohmann::json body = comment;
    body[key] = std::move(value);
    return Json(body);
  };
  // The rows built from this are sent by "bob" as well, which keeps the header and the body in
  // agreement.
  const nlohmann::json score{{"PlayerId", "bob"}, {"Player", "Bob"}, {"PassedLevelCount", 3}};
  auto scoreWith = [&](const char* key, nlohmann::json value) {
    nlohmann::json body = score;
    body[key] = std::move(value);
    return Json(body);
  };
  // 8 << 20 is 8388608 spaces, or 8 MiB. Deflate shrinks a run of one byte about a thousandfold,
  // so the body travels as some kilobytes and is refused for its inflated size, not for its length
  // on the wire as the 64 KiB row is.
  const std::string bomb = Escaped(Base64Encode(CompressString::Compress(std::vector<uint8_t>(8 << 20, ' '))));
  // The brackets and quotes form a JSON array of one text, and the bytes 0xFF and 0xFE occur
  // nowhere in UTF-8, so the encoding is the only fault. It has to be packed from raw bytes, since
  // dump() throws on such a text.
  const std::vector<uint8_t> notUtf8{'[', '"', 0xFF, 0xFE, '"', ']'};
  // Parentheses matter here: this is 101 ids of value 1, while braces would make a list of the two
  // ids 101 and 1.
  std::vector<int> tooManyIds(101, 1);

  // Errors found behind a known endpoint keep status 200 and speak through the code; only an
  // unknown endpoint (404) and a body too large (413) change the status. For braced JSON, the
  // library makes an object when each element is a pair that starts with a text, and an array
  // otherwise: {{"Id", "bob"}} is an object with one key, {"1", "5"} an array of two texts.
  return {
      // Paths and queries.
      {"unknown endpoint", "GET", "no_such_thing", "", "", 404, "Unknown Endpoint"},
      {"a POST endpoint asked by GET", "GET", "set_level", "", "", 404, "Unknown Endpoint"},
      {"a GET endpoint asked by POST", "POST", "get_time", Json(nlohmann::json::array()), "", 404, "Unknown Endpoint"},
      {"no id", "GET", "get_level_by_id", "", "", 200, "Bad Id"},
      {"a word for an id", "GET", "get_level_by_id?id=abc", "", "", 200, "Bad Id"},
      {"a negative id", "GET", "get_level_by_id?id=-1", "", "", 200, "Bad Id"},
      {"id 0", "GET", "get_level_by_id?id=0", "", "", 200, "Bad Id"},
      {"an id beyond 32 bits", "GET", "get_level_by_id?id=99999999999", "", "", 200, "Bad Id"},
      {"SQL in an id", "GET", "get_level_by_id?id=1%20OR%201%3D1", "", "", 200, "Bad Id"},
      {"a statement in an id", "GET", "get_level_by_id?id=1%27%3B%20DROP%20TABLE%20levels%3B--", "", "", 200,
       "Bad Id"},
      {"markup for a creator id", "GET", "get_creator_score?id=%3Cscript%3E", "", "", 200, "Bad Id"},
      {"an empty creator id", "GET", "get_levels_of_creator?id=", "", "", 200, "Bad Id"},
      {"SQL in a creator id", "GET", "get_levels_of_creator?id=%27%20OR%20%271%27%3D%271", "", "", 200, "Bad Id"},
      {"a word for a weight", "GET", "get_levels_of_creator?weight=x", "", "", 200, "Bad Id"},
      {"an exponent for a play id", "GET", "add_level_play?id=1e3", "", "", 200, "Bad Id"},
      // The layers of a body.
      {"an empty body", "POST", "set_level", "", "ann", 200, "Bad JSON"},
      {"bad Base64", "POST", "set_level", "@@not-base64@@", "ann", 200, "Bad Encoding"},
      {"a broken escape", "POST", "set_level", "%g1" + Json(good), "ann", 200, "Bad Encoding"},
      {"Base64 that is not gzip", "POST", "set_level", Escaped(Base64Encode(std::vector<uint8_t>(24, 'x'))), "ann",
       200, "Bad Gzip"},
      {"a gzip bomb", "POST", "set_level", bomb, "ann", 200, "Inflated Too Large"},
      {"a huge body", "POST", "set_level", std::string(64 * 1024, 'A'), "ann", 413, "Body Too Large"},
      {"invalid UTF-8", "POST", "get_levels_by_ids", PackBody(std::string(notUtf8.begin(), notUtf8.end())), "", 200,
       "Bad UTF-8"},
      {"bad JSON", "POST", "set_level", PackBody("{\"Id\": 0,"), "ann", 200, "Bad JSON"},
      // Uploads.
      {"an array for a level", "POST", "set_level", Json(nlohmann::json::array({1, 2})), "ann", 200, "Bad Field"},
      {"a text for the id", "POST", "set_level", with("Id", "1"), "ann", 200, "Bad Field"},
      {"a number for the title", "POST", "set_level", with("Title", 5), "ann", 200, "Bad Field"},
      {"a level string that is not one", "POST", "set_level", with("LevelStr", "aGVsbG8="), "ann", 200,
       "LevelStr Error"},
      {"a grid of 15 columns", "POST", "set_level", with("LevelStr", CompressString::GetStringByDataset(Grid(15, 16, -1))),
       "ann", 200, "LevelStr Error"},
      {"an unknown tile kind", "POST", "set_level", with("LevelStr", CompressString::GetStringByDataset(Grid(16, 16, 180))),
       "ann", 200, "LevelStr Error"},
      {"a record that does not win", "POST", "set_level", with("Record", "1,2,3"), "ann", 200, "Record Verify Failed"},
      {"a record that does not parse", "POST", "set_level", with("Record", "1,,2"), "ann", 200,
       "Record Verify Failed"},
      {"a record running backwards", "POST", "set_level", with("Record", "50,10"), "ann", 200,
       "Record Verify Failed"},
      {"a forged creator id", "POST", "set_level", Json(good), "bob", 200, "Creator Id Verify Failed"},
      {"no creator id", "POST", "set_level", with("CreatorId", nullptr), "", 200, "Creator Id Verify Failed"},
      {"SQL in the creator id", "POST", "set_level", with("CreatorId", "ann'--"), "", 200,
       "Creator Id Verify Failed"},
      {"a title too long", "POST", "set_level", with("Title", std::string(41, 'x')), "ann", 200, "Text Too Long"},
      {"a line break in the title", "POST", "set_level", with("Title", "two\nlines"), "ann", 200, "Bad Text"},
      {"a control character in the name", "POST", "set_level", with("Creator", "a\x01"), "ann", 200, "Bad Text"},
      // Votes and replay failures.
      {"numbers for the vote texts", "POST", "add_like_new", Json({1, 1}), "bob", 200, "Bad Field"},
      {"a vote without its change", "POST", "add_like_new", Json({"1"}), "bob", 200, "Bad Field"},
      {"a vote change of 5", "POST", "add_like_new", Json({"1", "5"}), "bob", 200, "Bad Field"},
      {"a vote change of 0", "POST", "add_like_new", Json({"1", "0"}), "bob", 200, "Bad Field"},
      {"a word for the voted level", "POST", "add_like_new", Json({"abc", "1"}), "bob", 200, "Bad Id"},
      {"a failure of 2", "POST", "add_recordfail", Json({1, 2}), "bob", 200, "Bad Field"},
      {"a text for the failed level", "POST", "add_recordfail", Json({"1", 1}), "bob", 200, "Bad Field"},
      // Comments, scores, names, lists.
      {"an empty comment", "POST", "set_comment_new", commentWith("Content", ""), "bob", 200, "Bad Field"},
      {"a comment too long", "POST", "set_comment_new", commentWith("Content", std::string(201, 'y')), "bob", 200,
       "Text Too Long"},
      {"a comment in someone else's name", "POST", "set_comment_new", Json(comment), "carol", 200,
       "Player Id Verify Failed"},
      {"a comment on level 0", "POST", "set_comment_new", commentWith("LevelId", 0), "bob", 200, "Bad Id"},
      {"a negative passed count", "POST", "set_player_passed_level_count", scoreWith("PassedLevelCount", -5), "bob",
       200, "Bad Field"},
      {"an impossible passed count", "POST", "set_player_passed_level_count",
       scoreWith("PassedLevelCount", 2000000000), "bob", 200, "Bad Field"},
      {"a text for the passed count", "POST", "set_player_passed_level_count", scoreWith("PassedLevelCount", "12"),
       "bob", 200, "Bad Field"},
      {"a delete character in a name", "POST", "change_name", Json({{"Id", "bob"}, {"Name", "a\x7f"}}), "bob", 200,
       "Bad Text"},
      {"a name change without a name", "POST", "change_name", Json({{"Id", "bob"}}), "bob", 200, "Bad Field"},
      {"too many ids", "POST", "get_levels_by_ids", Json(tooManyIds), "", 200, "Bad Field"},
      {"texts for ids", "POST", "get_levels_by_ids", Json({"1", "2"}), "", 200, "Bad Field"},
      {"id 0 in a list", "POST", "get_levels_by_ids", Json({0}), "", 200, "Bad Id"},
      {"a presence ping without an id", "POST", "add_player_online_new", Json(nlohmann::json::object()), "", 200,
       "Bad Field"},
  };
}

TEST_F(LevelServerTest, MalformedRequestsGetClearErrorsAndChangeNothing) {
  const GoldenLevel golden = LoadGolden("keys");
  // Fills the store first, so that there is something a bad request could change. The id has to be
  // 1, because rows and the last check name that level, so the test stops here if it is not.
  ASSERT_EQ(UploadGolden("hazards", "ann"), 1);
  const std::vector<BadRequest> cases = Cases(golden);
  // Keeps the test from passing with a table that has lost its rows, as the loop would then check
  // little or nothing.
  ASSERT_GE(cases.size(), 30u);
  // Taken after the upload above, which would otherwise count as a change.
  const auto before = Snapshot();
  for (const BadRequest& c : cases) {
    // Adds the row's name to failures in this round; the checks' own line numbers are the same for
    // each row.
    SCOPED_TRACE(c.name);
    // PostRaw sends the body as it stands. Post would pack it properly and so undo the damage that
    // the encoding rows depend on.
    const Envelope answer = c.method == "GET" ? client->Get(c.path, c.player) : client->PostRaw(c.path, c.body, c.player);
    // A request that gets no answer leaves the envelope at status 0 and type -1, so a dropped
    // connection fails here as well.
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.type, 2);
    EXPECT_EQ(answer.payload, c.code);
    // The checks above let the loop go on to the next row, but a stopped service ends the test,
    // since the remaining rows could only fail for the same reason.
    ASSERT_TRUE(service->running());
  }
  // Compared once after all rows, so a difference tells that some row left a trace but not which
  // one.
  EXPECT_EQ(Snapshot(), before);
  // The service still works.
  EXPECT_EQ(Level(1)["Id"], 1);
}

}  // namespace
}  // namespace leapgrid::services::testing
