/*
 * Pins down the text helpers with tables of inputs and expected outputs, where most rows stand for
 * one boundary or malformed form. The date test replaces the clock for its scope, and the enum
 * test is decided at compile time by static_assert. URL rows are checked in both directions, while
 * forms that the encoder does not produce are tested on the decoder alone.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "app/shared/game_tools.h"
#include "platform/base/date_time.h"
#include "platform/base/log.h"

namespace leapgrid {
namespace {

TEST(GameToolsShortNumber, FormatsByMagnitude) {
  struct Case {
    double num;
    int32_t numberCount;
    const char* expected;
  };
  // Rows worth keeping when the rounding changes: 0.01 sits exactly on the limit for two decimals
  // and is shown, 0.5 with no decimals is below the limit of 1 and gives "0", and 1010 becomes
  // 1.01, then "1K".
  const Case cases[] = {
      {999, 2, "999"},          {12.5, 2, "12.5"},        {0.004, 2, "0"},          {0, 2, "0"},
      {0.01, 2, "0.01"},        {999.999, 2, "1000"},     {1000, 2, "1K"},          {1500, 2, "1.5K"},
      {2e6, 2, "2M"},           {-1234, 2, "-1.23K"},     {1234567, 1, "1.2M"},     {3e9, 2, "3B"},
      {4.25e12, 2, "4250B"},    {7.5, 0, "8"},            {10.4, 0, "10"},          {0.5, 0, "0"},
      {1010, 0, "1K"},          {100.1, 2, "100.1"},      {-0.5, 1, "-0.5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameTools::GetShortNumber(c.num, c.numberCount), c.expected) << c.num << " / " << c.numberCount;
  }
}

TEST(GameToolsTimeSpan, WritesTwoDigitFields) {
  using std::chrono::seconds;
  EXPECT_EQ(GameTools::TimeSpanToString(TimeSpan(1, 2, 3), true), "01:02:03");
  EXPECT_EQ(GameTools::TimeSpanToString(TimeSpan(0, 2, 3), false), "02:03");
  EXPECT_EQ(GameTools::TimeSpanToString(seconds(0), true), "00:00:00");
  // The leading field carries the whole span: nothing is dropped.
  EXPECT_EQ(GameTools::TimeSpanToString(TimeSpan(1, 30, 0), false), "90:00");
  // Two days and one hour are 49 hours; the hour field has no upper bound and may grow beyond two
  // digits.
  EXPECT_EQ(GameTools::TimeSpanToString(TimeSpan(2, 1, 0, 0), true), "49:00:00");
  // Fractions of a second are cut, as a count-down shows them.
  EXPECT_EQ(GameTools::TimeSpanToString(std::chrono::milliseconds(59'999), false), "00:59");
  EXPECT_EQ(GameTools::TimeSpanToString(seconds(-61), false), "-01:01");
}

TEST(GameToolsMidStrEx, TakesTheTextBetweenTheMarks) {
  // The first row has two matching pairs and expects the text of the first one. Rows with a
  // missing mark expect an empty string, the same result as for touching marks.
  const struct {
    const char* source;
    const char* start;
    const char* end;
    const char* expected;
  } cases[] = {
      {"<a>x</a><a>y</a>", "<a>", "</a>", "x"},
      {"key=value;", "key=", ";", "value"},
      {"end before ; start=", "start=", ";", ""},  // the end mark must follow the start
      {"no marks", "[", "]", ""},
      {"[open", "[", "]", ""},
      {"[]", "[", "]", ""},
      {"玩家：小明，欢迎", "玩家：", "，", "小明"},
  };
  for (const auto& c : cases) EXPECT_EQ(GameTools::MidStrEx(c.source, c.start, c.end), c.expected) << c.source;
}

TEST(GameToolsPlayerName, AcceptsLettersDigitsUnderscoreAndIdeographs) {
  // The cut sequence holds two bytes of a three-byte character, so it must fail the UTF-8 check.
  const std::pair<const char*, bool> cases[] = {
      {"小明_42", true},  {"abc_XYZ_09", true}, {"一龥", true},  {"_", true},
      {"", false},        {"小 明", false},     {"名字!", false}, {"é", false},
      {"\xE4\xB8", false},  // cut sequence
      {"㐀", false},          // U+3400 lies outside U+4E00..U+9FA5
      {"龦", false},          // U+9FA6
      {"名\n", false},
  };
  for (const auto& [name, legal] : cases) EXPECT_EQ(GameTools::IsPlayerNameLegal(name), legal) << name;
}

TEST(GameToolsDate, TodayIsTheLocalDateAsAnInteger) {
  // The clock starts one second before midnight, so advancing it by a second must change the date.
  DateTime::ScopedClock clock(DateTime(2024, 3, 5, 23, 59, 59, DateTimeKind::Local));
  EXPECT_EQ(GameTools::GetDateTimeToday(), 20240305);
  clock.Advance(TimeSpan(0, 0, 1));
  EXPECT_EQ(GameTools::GetDateTimeToday(), 20240306);
}

// The two enums name their last member in different ways: this one through kLast, the other
// through the EnumLast specialization below.
enum class Declared { A, B, C, kLast = C };
enum class Traited { X = 3, Y = 7, Z = 5 };

}  // namespace

// A specialization can't be declared inside the unnamed namespace, which is therefore closed
// before it and opened again after it.
template <>
struct EnumLast<Traited> {
  static constexpr Traited value = Traited::Z;
};

namespace {

TEST(GameToolsEnumMax, IsTheLastDeclaredMember) {
  static_assert(GameTools::GetEnumMax<Declared>() == 2);
  // The last declared member, not the largest value.
  static_assert(GameTools::GetEnumMax<Traited>() == 5);
  // An enum that offers neither way must fail the concept.
  static_assert(!EnumWithLast<DateTimeKind>);
}

TEST(GameToolsUrl, EncodesComponentsAndDecodesBack) {
  const std::pair<const char*, const char*> cases[] = {
      {"abcXYZ019-_.~", "abcXYZ019-_.~"},
      {"a b&c=d", "a%20b%26c%3Dd"},
      {"x/y?z#", "x%2Fy%3Fz%23"},
      {"+/=", "%2B%2F%3D"},
      {"关卡", "%E5%85%B3%E5%8D%A1"},
      {"", ""},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(GameTools::UrlEncode(plain), encoded);
    EXPECT_EQ(GameTools::UrlDecode(encoded), plain);
  }
  // The encoder writes a space as %20, so reading '+' as a space is tested here separately, along
  // with lower-case hex digits.
  EXPECT_EQ(GameTools::UrlDecode("a+b%2b"), "a b+");
  EXPECT_EQ(GameTools::UrlDecode("100%"), "100%");
  EXPECT_EQ(GameTools::UrlDecode("%zz%4"), "%zz%4");
}

TEST(GameToolsUnescape, ReplacesBackslashEscapes) {
  // Raw strings keep the backslashes as typed, so the inputs hold real escape sequences. In the
  // cut case only two of four digits follow, and the text must come back whole.
  const std::pair<std::string, std::string> cases[] = {
      {R"(line\nnext\ttab)", "line\nnext\ttab"},
      {R"(quote \" and slash \\ and \/)", "quote \" and slash \\ and /"},
      {R"(\u751f\u547d)", "生命"},
      {R"(\uD83D\uDE00)", "😀"},  // a surrogate pair is one character
      {R"(\uD83D!)", "\xEF\xBF\xBD!"},  // a lone surrogate becomes U+FFFD
      {R"(\x41\r)", "A\r"},
      {R"(\\n)", "\\n"},  // an escaped backslash does not start a new escape
      {R"(cut \u12)", R"(cut \u12)"},
      {"end\\", "end\\"},
      {"   ", "   "},
      {"", ""},
      {R"({"title":"\u6536\u85cf"})", R"({"title":"收藏"})"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(GameTools::Unescape(input), expected) << input;
}

}  // namespace
}  // namespace leapgrid
