/*
 * Runs the helpers over well-formed, malformed and boundary text, with the ill-formed cases
 * spelled as raw bytes. Length and IsValid share one table, and the conversions are checked both
 * as round trips and against known units.
 */
#include "platform/base/utf8.h"

#include <gtest/gtest.h>

#include <vector>

namespace leapgrid::utf8 {
namespace {

TEST(Utf8, CountsAndCutsCodePointsNotBytes) {
  const struct {
    std::string text;
    std::size_t length;
    bool valid;
  } cases[] = {
      {"", 0, true},
      {"abc", 3, true},
      {"小明_42", 5, true},
      {"😀x", 2, true},
      {"\xEF\xBF\xBD", 1, true},          // a real U+FFFD is valid
      {"a\xE4\xB8", 3, false},            // cut sequence: each stray byte counts once
      {"\xC0\xAF", 2, false},             // overlong "/"
      {"\xED\xA0\x80", 3, false},         // encoded surrogate
      {"\xF4\x90\x80\x80", 4, false},     // above U+10FFFF
      {"\x80x", 2, false},                // lone continuation byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Length(c.text), c.length) << c.text;
    EXPECT_EQ(IsValid(c.text), c.valid) << c.text;
  }
  EXPECT_EQ(Left("生命耗尽", 2), "生命");
  EXPECT_EQ(Left("生命", 5), "生命");
  // The emoji is one code point of four bytes, so this cut keeps five bytes.
  EXPECT_EQ(Left("a😀b", 2), "a😀");
  EXPECT_EQ(Left("abc", 0), "");
  EXPECT_EQ(Shortened("生命耗尽", 4), "生命耗尽");
  EXPECT_EQ(Shortened("生命耗尽了", 4), "生命耗尽...");
  EXPECT_EQ(Shortened("a😀bc", 2), "a😀...");
  // Nothing is cut from an empty text, so even a limit of 0 adds no dots.
  EXPECT_EQ(Shortened("", 0), "");
}

TEST(Utf8, DecodesAndEncodesEveryPlane) {
  // Includes both sides of two changes in encoded length: 0x7FF takes two bytes and 0x800 three,
  // 0xFFFF three and 0x10000 four.
  const std::u32string points = {U'a', 0x7FF, 0x800, U'生', 0xFFFF, 0x10000, 0x1F600, 0x10FFFF};
  const std::string text = FromUtf32(points);
  EXPECT_TRUE(IsValid(text));
  EXPECT_EQ(ToUtf32(text), points);
  std::vector<char32_t> iterated;
  for (char32_t c : CodePoints(text)) iterated.push_back(c);
  EXPECT_EQ(std::u32string(iterated.begin(), iterated.end()), points);
  EXPECT_EQ(Encode(0xD800), "\xEF\xBF\xBD");  // surrogates are not encodable

  const std::u16string utf16 = ToUtf16("a生😀");
  // The emoji needs a surrogate pair, so three code points become four units.
  EXPECT_EQ(utf16, (std::u16string{u'a', u'生', 0xD83D, 0xDE00}));
  EXPECT_EQ(FromUtf16(utf16), "a生😀");
  // The literal is split because "a" is a hex digit and would otherwise be read as part of the
  // \xBD escape.
  EXPECT_EQ(FromUtf16(std::u16string{0xDE00, u'a'}), "\xEF\xBF\xBD" "a");  // unpaired low surrogate
}

TEST(Utf8, ClassesAndTrimming) {
  EXPECT_TRUE(IsCjkIdeograph(U'一'));
  EXPECT_TRUE(IsCjkIdeograph(U'龥'));
  EXPECT_FALSE(IsCjkIdeograph(0x9FA6));
  EXPECT_FALSE(IsCjkIdeograph(U'，'));
  EXPECT_TRUE(IsAsciiLetter(U'Z'));
  EXPECT_FALSE(IsAsciiLetter(U'é'));
  EXPECT_TRUE(IsAsciiDigit(U'0'));
  EXPECT_FALSE(IsAsciiDigit(U'３'));  // full-width digit
  for (char32_t c : {U' ', U'\t', U'\n', char32_t{0x3000}, char32_t{0xA0}, char32_t{0x2009}}) EXPECT_TRUE(IsWhiteSpace(c));
  EXPECT_FALSE(IsWhiteSpace(U'_'));
  EXPECT_FALSE(IsWhiteSpace(0x200B));  // zero-width space is not white space

  EXPECT_EQ(TrimEnd("生命 \t\u3000"), "生命");
  EXPECT_EQ(TrimStart("\u3000 生命 "), "生命 ");
  EXPECT_EQ(Trim("  "), "");
  // E4 announces three bytes but only two remain, so it decodes alone as U+FFFD; the space after
  // it is still trimmed.
  EXPECT_EQ(TrimEnd("a\xE4 "), "a\xE4");  // a stray byte is not white space
}

}  // namespace
}  // namespace leapgrid::utf8
