#include "platform/ui/text_layout.h"

#include <gtest/gtest.h>

#include "platform/base/utf8.h"
#include "platform/ui/rich_text.h"

namespace leapgrid {
namespace {

// Every character is 10 pixels wide.
float Measure(std::string_view text) { return 10.0f * static_cast<float>(utf8::Length(text)); }

TEST(TextLayoutTest, WrapsAtSpacesBetweenIdeographsAndAtLineBreaks) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"short", 100, {"short"}},
      {"one two three", 70, {"one two", "three"}},
      {"one two three", 50, {"one", "two", "three"}},
      // A word wider than the line is cut where it must be.
      {"abcdefgh", 30, {"abc", "def", "gh"}},
      // Chinese breaks between any two characters.
      {"生命可以在商店购买", 40, {"生命可以", "在商店购", "买"}},
      // Mixed: the English word stays whole, the break falls before the ideograph.
      {"Level 关卡", 65, {"Level ", "关卡"}},
      {"a\nb", 100, {"a", "b"}},
      {"a\n\nb", 100, {"a", "", "b"}},
      {"", 100, {""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapText(c.text, c.width, Measure), c.lines) << c.text << " in " << c.width;
  }
}

TEST(TextLayoutTest, MarkupIsTakenOutAndOtherBracketsStay) {
  EXPECT_EQ(StripRichText("<color=#ff0000>红</color> and <b>bold</b> <size=40>big</size>"), "红 and bold big");
  EXPECT_EQ(StripRichText("a < b > c"), "a < b > c");
  EXPECT_EQ(StripRichText("<i>x</i><bx>"), "x<bx>");
  EXPECT_EQ(StripRichText("<color=red"), "<color=red");
}

}  // namespace
}  // namespace leapgrid
