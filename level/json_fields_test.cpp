/*
 * Checks that records declared with the field macros turn into JSON and back, against both the
 * sorted and the ordered nlohmann document. Sample mixes text, optional, list, map and shared
 * pointer members, with Entry as the record nested inside them. The tests take a full round trip
 * first, then a read over a target that already holds values, then failed reads, where ErrorOf
 * turns the exception into text to compare.
 */
#include "level/json_fields.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace leapgrid {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

struct Entry {
  // With 1 rather than 0 as the default, an Entry left at its default differs from a zeroed one.
  int32_t count = 1;
  bool operator==(const Entry&) const = default;
};
LEAPGRID_JSON_FIELDS(Entry, "an entry", count)

struct Sample {
  std::string name = "default";
  std::optional<std::string> note;
  std::vector<int32_t> ids;
  std::map<int32_t, Entry> byId;
  std::shared_ptr<Entry> shared;
  std::vector<std::shared_ptr<Entry>> sharedList;
};
LEAPGRID_JSON_FIELDS(Sample, "a sample", name, note, ids, byId, shared, sharedList)

struct Ordered {
  int32_t b = 0;
  int32_t a = 0;
};
LEAPGRID_JSON_ORDERED_FIELDS(Ordered, "an ordered record", b, a)
static_assert(std::is_constructible_v<ordered_json, Ordered>);
static_assert(!std::is_constructible_v<json, Ordered>, "the sorted document would lose the key order");

// Only JsonFieldError is caught, so text that is not JSON at all escapes as the parser's own
// exception. A read that succeeds gives "no error", which contains none of the expected messages
// and so fails the case.
template <class T>
std::string ErrorOf(const char* text) {
  try {
    json::parse(text).get<T>();
  } catch (const JsonFieldError& e) {
    return e.what();
  }
  return "no error";
}

TEST(JsonFieldsTest, DeclaredRecordsWriteEveryFieldInOrderAndReadBack) {
  Sample sample;
  sample.note = "n";
  sample.ids = {3, 4};
  sample.byId = {{-2, Entry{5}}, {10, Entry{6}}};
  sample.shared = std::make_shared<Entry>(Entry{7});
  // The null element must keep its place in the list: null in the text, an empty pointer after
  // reading.
  sample.sharedList = {std::make_shared<Entry>(Entry{8}), nullptr};

  const ordered_json j = sample;
  EXPECT_EQ(j.dump(),
            R"({"name":"default","note":"n","ids":[3,4],"byId":{"-2":{"count":5},"10":{"count":6}},)"
            R"("shared":{"count":7},"sharedList":[{"count":8},null]})");
  EXPECT_EQ(json(sample), json::parse(j.dump())) << "both document types write the same values";

  const Sample back = json::parse(j.dump()).get<Sample>();
  EXPECT_EQ(back.note, sample.note);
  EXPECT_EQ(back.ids, sample.ids);
  EXPECT_EQ(back.byId, sample.byId);
  ASSERT_TRUE(back.shared);
  EXPECT_EQ(*back.shared, Entry{7});
  EXPECT_NE(back.shared, sample.shared) << "a value read is a new object";
  ASSERT_EQ(back.sharedList.size(), 2u);
  EXPECT_EQ(*back.sharedList[0], Entry{8});
  EXPECT_EQ(back.sharedList[1], nullptr);

  EXPECT_EQ(ordered_json(Ordered{1, 2}).dump(), R"({"b":1,"a":2})");
  EXPECT_EQ(json::parse(R"({"a": 5})").get<Ordered>().a, 5);
}

TEST(JsonFieldsTest, NullsAndMissingKeysKeepValuesExceptNullableText) {
  Sample target;
  target.note = "kept?";
  target.shared = std::make_shared<Entry>(Entry{9});
  const std::shared_ptr<Entry> held = target.shared;
  // The key "4" still gets an Entry, with count 1, and the undeclared key "other" raises no error.
  from_json(json::parse(R"({"name": null, "note": null, "shared": null, "byId": {"4": null}, "other": 1})"), target);
  EXPECT_EQ(target.name, "default");
  EXPECT_EQ(target.note, std::nullopt);
  EXPECT_EQ(target.shared, held);
  EXPECT_EQ(target.byId, (std::map<int32_t, Entry>{{4, Entry{}}})) << "a null map entry is the default value";
}

TEST(JsonFieldsTest, AFailedReadNamesThePathAndLeavesTheTargetAlone) {
  Sample target;
  target.ids = {1};
  // The name and the ids are valid and only the map key "x" is bad, so a reader that filled the
  // target field by field would leave "new" and {2} behind.
  EXPECT_THROW(from_json(json::parse(R"({"name": "new", "ids": [2], "byId": {"x": {}}})"), target), JsonFieldError);
  EXPECT_EQ(target.name, "default");
  EXPECT_EQ(target.ids, std::vector<int32_t>{1});

  // Paths run from the outermost field inwards. List positions count from 0 and include nulls, so
  // the bad count in the second element is reported at [1]. 99999999999 is all digits but exceeds
  // the 32-bit maximum of 2147483647.
  const std::pair<const char*, const char*> cases[] = {
      {R"([1])", "a sample must be a JSON object, not array"},
      {R"({"byId": {"x": {}}})", "\"byId\": map key is not a 32-bit integer: \"x\""},
      {R"({"byId": {"1.5": {}}})", "\"byId\": map key is not a 32-bit integer: \"1.5\""},
      {R"({"byId": {"99999999999": {}}})", "\"byId\": map key is not a 32-bit integer"},
      {R"({"byId": []})", "\"byId\": expected an object, not array"},
      {R"({"byId": {"3": {"count": "a"}}})", "\"byId\": \"3\": \"count\": expected an integer, not string"},
      {R"({"byId": {"3": 4}})", "\"byId\": \"3\": an entry must be a JSON object, not number"},
      {R"({"sharedList": [null, {"count": true}]})", "\"sharedList\": [1]: \"count\": expected an integer"},
      {R"({"shared": 3})", "\"shared\": an entry must be a JSON object, not number"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_NE(ErrorOf<Sample>(text).find(expected), std::string::npos) << text << " gave " << ErrorOf<Sample>(text);
  }
}

}  // namespace
}  // namespace leapgrid
