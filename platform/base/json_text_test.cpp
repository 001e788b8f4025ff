#include "platform/base/json_text.h"

#include <gtest/gtest.h>

namespace leapgrid {
namespace {

TEST(JsonTextTest, CountsNestingOutsideStrings) {
  const struct {
    std::string text;
    size_t depth;
  } cases[] = {
      {"1", 0},
      {"{}", 1},
      {R"({"a":[1,{"b":[]}],"c":{}})", 4},
      {R"(["[[[[", "]]{{", "\"[["])", 1},  // brackets and escaped quotes inside strings
      {R"(["\\", [[]]])", 3},               // an escaped backslash ends before the quote
      {"]]]][[", 2},                        // not JSON, still measured
      {std::string(500, '[') + std::string(500, ']'), 11},  // counting stops past the limit
  };
  for (const auto& c : cases) EXPECT_EQ(JsonNestingDepth(c.text, 10), c.depth) << c.text;
}

TEST(JsonTextTest, ParsesUpToTheDepthAndRefusesDeeperOrBrokenText) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  try {
    ParseJsonText<nlohmann::ordered_json>(R"({"k":)" + deep + "}", "the package");
    ADD_FAILURE() << "parsed";
  } catch (const JsonTextError& e) {
    EXPECT_STREQ(e.what(), "the package nests deeper than 64 levels");
  }
  EXPECT_EQ(ParseJsonText(std::string(3, '[') + std::string(3, ']'), "x", 3).dump(), "[[[]]]");
  EXPECT_THROW(ParseJsonText(std::string(4, '[') + std::string(4, ']'), "x", 3), JsonTextError);
  EXPECT_THROW(ParseJsonText(R"({"a":)", "x"), JsonTextError);
}

}  // namespace
}  // namespace leapgrid
