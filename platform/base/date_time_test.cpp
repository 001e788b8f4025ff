/*
 * Checks calendar arithmetic, parsing, formatting, time zone conversion and the replaceable clock
 * by comparing results with dates worked out by hand. Because == on two DateTime values looks at
 * ticks alone, the tests check Kind() separately wherever it matters. Two pieces of process-wide
 * state are touched, the TZ environment variable and the clock behind Now. Both are changed
 * through scoped objects that put the old state back, so a test that needs a zone must create its
 * guard before the first conversion.
 */
#include "platform/base/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace leapgrid {
namespace {

// POSIX rule strings need no zone database on the machine.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
// In a POSIX rule the number is what must be added to local time to reach UTC, so EST5 lies five
// hours behind UTC and CET-1 one hour ahead. M3.2.0 means the second Sunday of March, and week 5,
// as in the Berlin rule, means the last one.
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";

// Switches the whole process to another time zone for its lifetime. Guards may nest: each one
// saves the value it found, and destruction in reverse order unwinds them.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    // The text is copied into a string because the pointer from getenv may no longer be valid once
    // setenv changes the variable.
    if (const char* old = std::getenv("TZ")) previous_ = old;
    setenv("TZ", tz, 1);
    // The C library keeps its own parsed copy of the zone; without tzset a later conversion could
    // still use the old rules.
    tzset();
  }
  ~ScopedTimeZone() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      // An unset TZ is not the same as an empty one, so a variable that was absent is removed
      // rather than set to "".
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  // Empty when TZ was not set at construction.
  std::optional<std::string> previous_;
};

TEST(DateTimeTest, DefaultIsTheMinimumValue) {
  DateTime d;
  EXPECT_EQ(d.Ticks(), 0);
  EXPECT_EQ(d, DateTime::MinValue());
  EXPECT_EQ(d.Kind(), DateTimeKind::Unspecified);
  EXPECT_EQ(d.Year(), 1);
  EXPECT_EQ(d.ToString(), "01/01/0001 00:00:00");
  EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
  EXPECT_EQ(DateTime(1601, 1, 1).Ticks(), DateTime::FileTimeEpochTicks);
  // 999 ms plus 9999 ticks of 100 ns gives .9999999 s, the last tick of the range.
  EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).AddTicks(9999), DateTime::MaxValue());
}

TEST(DateTimeTest, CalendarComponentsRoundTrip) {
  struct Case {
    int y, m, d, h, mi, s;
    DayOfWeek dow;
    int dayOfYear;
  };
  // The rows sit around leap days and both ends of the range. In 2024, for example, March 5 is day
  // 31 + 29 + 5 = 65.
  const Case cases[] = {
      {1, 1, 1, 0, 0, 0, DayOfWeek::Monday, 1},
      {1900, 2, 28, 23, 59, 59, DayOfWeek::Wednesday, 59},  // 1900 is not a leap year
      {2000, 2, 29, 12, 0, 0, DayOfWeek::Tuesday, 60},      // 2000 is
      {2000, 3, 1, 0, 0, 1, DayOfWeek::Wednesday, 61},
      {2024, 3, 5, 7, 8, 9, DayOfWeek::Tuesday, 65},
      {2024, 12, 31, 23, 0, 0, DayOfWeek::Tuesday, 366},
      {9999, 12, 31, 23, 59, 59, DayOfWeek::Friday, 365},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
    DateTime t(c.y, c.m, c.d, c.h, c.mi, c.s, DateTimeKind::Utc);
    EXPECT_EQ(t.Year(), c.y);
    EXPECT_EQ(t.Month(), c.m);
    EXPECT_EQ(t.Day(), c.d);
    EXPECT_EQ(t.Hour(), c.h);
    EXPECT_EQ(t.Minute(), c.mi);
    EXPECT_EQ(t.Second(), c.s);
    EXPECT_EQ(t.DayOfWeek(), c.dow);
    EXPECT_EQ(t.DayOfYear(), c.dayOfYear);
    EXPECT_EQ(t.Date(), DateTime(c.y, c.m, c.d));
    EXPECT_EQ(t.Date().Kind(), DateTimeKind::Utc);
  }
}

TEST(DateTimeTest, ImpossibleComponentsAndRangesThrow) {
  EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
  EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
  EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
  EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
  EXPECT_THROW(DateTime(int64_t{-1}), std::out_of_range);
  EXPECT_THROW(DateTime::MinValue().AddSeconds(-1), std::out_of_range);
  EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
  // 1e300 days does not fit in 64-bit ticks, so the range has to be checked before the double is
  // turned into an integer.
  EXPECT_THROW(DateTime::MaxValue().AddDays(1e300), std::out_of_range);
}

TEST(DateTimeTest, ArithmeticWithSpans) {
  const DateTime t(2024, 1, 31, 23, 59, 30, DateTimeKind::Local);
  EXPECT_EQ(t.AddSeconds(45), DateTime(2024, 2, 1, 0, 0, 15));
  EXPECT_EQ(t.AddSeconds(45).Kind(), DateTimeKind::Local);
  EXPECT_EQ(t.AddDays(0.5), DateTime(2024, 2, 1, 11, 59, 30));
  EXPECT_EQ(t.AddDays(-31), DateTime(2023, 12, 31, 23, 59, 30));
  // January 31 plus one month would be February 31, which is clamped to the 29th in leap year 2024
  // and, on the next line, to the 28th in 2025.
  EXPECT_EQ(t.AddMonths(1), DateTime(2024, 2, 29, 23, 59, 30));
  EXPECT_EQ(t.AddYears(1).AddMonths(1), DateTime(2025, 2, 28, 23, 59, 30));
  EXPECT_EQ(t + TimeSpan(1, 0, 0), DateTime(2024, 2, 1, 0, 59, 30));

  const TimeSpan diff = DateTime(2024, 1, 2, 3, 4, 5) - DateTime(2024, 1, 1);
  // With four arguments TimeSpan starts at days, with three at hours. The total below is 86400 +
  // 10800 + 240 + 5 = 97445 seconds.
  EXPECT_EQ(diff, TimeSpan(1, 3, 4, 5));
  EXPECT_EQ(diff.Days(), 1);
  EXPECT_EQ(diff.Hours(), 3);
  EXPECT_EQ(diff.Minutes(), 4);
  EXPECT_EQ(diff.Seconds(), 5);
  EXPECT_DOUBLE_EQ(diff.TotalSeconds(), 97445.0);

  // 90.5 minutes is 1 h 30 min 30 s. Integer division and remainder truncate toward zero, so the
  // sign shows up in every nonzero component.
  const TimeSpan back = -TimeSpan::FromMinutes(90.5);
  EXPECT_EQ(back.Hours(), -1);
  EXPECT_EQ(back.Minutes(), -30);
  EXPECT_EQ(back.Seconds(), -30);
  EXPECT_DOUBLE_EQ(back.TotalMinutes(), -90.5);
}

TEST(DateTimeTest, ComparisonIgnoresKind) {
  const DateTime utc(2024, 5, 1, 10, 0, 0, DateTimeKind::Utc);
  const DateTime local(2024, 5, 1, 10, 0, 0, DateTimeKind::Local);
  EXPECT_EQ(utc, local);
  EXPECT_LT(utc, local.AddTicks(1));
  EXPECT_GT(utc, DateTime::MinValue());
}

TEST(DateTimeTest, ParsesTheTextFormsAroundTheInvariantOne) {
  struct Case {
    const char* text;
    DateTime expected;
    DateTimeKind kind;
  };
  // The expected values are offsets from this reading. 12:08:09 AM is 00:08:09, seven hours
  // earlier, and an eighth fraction digit is dropped, not rounded: .12345678 gives 1234567 ticks.
  const DateTime t(2024, 3, 5, 7, 8, 9);
  const Case cases[] = {
      {"03/05/2024 07:08:09", t, DateTimeKind::Unspecified},
      {"3/5/2024 7:08:09", t, DateTimeKind::Unspecified},
      {"  3/5/2024   7:08:09  ", t, DateTimeKind::Unspecified},
      {"3/5/2024 7:08:09 AM", t, DateTimeKind::Unspecified},
      {"3/5/2024 7:08:09 pm", t.AddHours(12), DateTimeKind::Unspecified},
      {"3/5/2024 12:08:09 AM", t.AddHours(-7), DateTimeKind::Unspecified},
      {"3/5/2024 7:08", t.AddSeconds(-9), DateTimeKind::Unspecified},
      {"03/05/2024", t.Date(), DateTimeKind::Unspecified},
      {"3/5/24", t.Date(), DateTimeKind::Unspecified},
      {"3/5/99", DateTime(1999, 3, 5), DateTimeKind::Unspecified},
      {"2024/3/5 07:08:09", t, DateTimeKind::Unspecified},
      {"2024-03-05", t.Date(), DateTimeKind::Unspecified},
      {"2024-03-05T07:08:09", t, DateTimeKind::Unspecified},
      {"2024-03-05 07:08:09", t, DateTimeKind::Unspecified},
      {"2024-03-05T07:08:09.1234567", t.AddTicks(1234567), DateTimeKind::Unspecified},
      {"2024-03-05T07:08:09.12345678Z", t.AddTicks(1234567), DateTimeKind::Utc},
      {"2024-03-05T07:08:09Z", t, DateTimeKind::Utc},
      {"01/01/0001 00:00:00", DateTime::MinValue(), DateTimeKind::Unspecified},
      {"12/31/9999 23:59:59", DateTime(9999, 12, 31, 23, 59, 59), DateTimeKind::Unspecified},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<DateTime> got = DateTime::TryParse(c.text);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->Ticks(), c.expected.Ticks());
    EXPECT_EQ(got->Kind(), c.kind);
  }
}

TEST(DateTimeTest, RefusesTextThatIsNotADateTime) {
  // Most entries break a single rule: month 13, a leap day in 2023, hour 13 together with PM, a
  // three-digit year, a T without minutes, or a fraction point without digits.
  const char* bad[] = {
      "",           "   ",          "abc",          "13/01/2024",           "02/30/2024 00:00:00",
      "2/29/2023",  "1/1/2024 24:00:00", "1/1/2024 10:60", "1/1/2024 13:00 PM", "1/1/2024 10:00:00 xyz",
      "1/1/202",    "01-01-2024",   "2024-1",       "2024-01-01T",          "2024-01-01T10",
      "2024-01-01T10:00:00+99:00", "1/1/2024 10:00:00.", "10:00",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(DateTime::TryParse(text).has_value());
    try {
      DateTime::Parse(text);
      // Reached only when Parse returns instead of throwing.
      ADD_FAILURE() << "parsed";
    } catch (const DateTimeFormatError& e) {
      // The message must quote the rejected input in double quotes, even when that input is empty
      // or blank.
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + text + "\""), std::string::npos) << e.what();
    }
  }
}

TEST(DateTimeTest, WrittenTextReadsBackToTheSameSecond) {
  const DateTime values[] = {DateTime::MinValue(), DateTime(2024, 12, 31, 23, 59, 59),
                             DateTime(1999, 1, 2, 3, 4, 5).AddTicks(4321), DateTime::MaxValue()};
  for (const DateTime& v : values) {
    SCOPED_TRACE(v.ToString());
    // The general form has no fraction, so the expected value is v with its ticks below one second
    // removed; for MaxValue that is 9,999,999 ticks.
    EXPECT_EQ(DateTime::Parse(v.ToString()), v.AddTicks(-(v.Ticks() % TimeSpan::TicksPerSecond)));
    // Marked Utc so that the ISO text ends in Z, without which the kind would read back as
    // Unspecified.
    const DateTime utc = DateTime::SpecifyKind(v, DateTimeKind::Utc);
    const DateTime iso = DateTime::Parse(utc.ToIsoString());
    EXPECT_EQ(iso, utc);
    EXPECT_EQ(iso.Kind(), DateTimeKind::Utc);
  }
  EXPECT_EQ(DateTime(2024, 3, 5, 7, 8, 9).ToString(), "03/05/2024 07:08:09");
  EXPECT_EQ(DateTime(2024, 3, 5, 7, 8, 9, DateTimeKind::Utc).AddTicks(5).ToIsoString(),
            "2024-03-05T07:08:09.0000005Z");
}

TEST(DateTimeTest, ConvertsThroughTheSystemTimeZone) {
  ScopedTimeZone tz(kBerlin);
  const DateTime winter(2024, 1, 15, 12, 0, 0, DateTimeKind::Utc);
  const DateTime summer(2024, 7, 15, 12, 0, 0, DateTimeKind::Utc);
  EXPECT_EQ(winter.ToLocalTime(), DateTime(2024, 1, 15, 13, 0, 0));
  EXPECT_EQ(winter.ToLocalTime().Kind(), DateTimeKind::Local);
  EXPECT_EQ(summer.ToLocalTime(), DateTime(2024, 7, 15, 14, 0, 0));
  EXPECT_EQ(summer.ToLocalTime().ToUniversalTime(), summer);
  EXPECT_EQ(summer.ToLocalTime().ToUniversalTime().Kind(), DateTimeKind::Utc);
  // Converting to the kind a value already has changes nothing.
  EXPECT_EQ(winter.ToUniversalTime(), winter);
  // A second shift would give 14:00 instead of 13:00.
  EXPECT_EQ(winter.ToLocalTime().ToLocalTime(), winter.ToLocalTime());
  // Unspecified is taken as UTC going local and as local going to UTC.
  EXPECT_EQ(DateTime(2024, 1, 15, 12, 0, 0).ToLocalTime(), DateTime(2024, 1, 15, 13, 0, 0));
  EXPECT_EQ(DateTime(2024, 1, 15, 12, 0, 0).ToUniversalTime(), DateTime(2024, 1, 15, 11, 0, 0));
  // The hour after the spring change: 03:30 local is 01:30 UTC.
  EXPECT_EQ(DateTime(2024, 3, 31, 3, 30, 0, DateTimeKind::Local).ToUniversalTime(),
            DateTime(2024, 3, 31, 1, 30, 0));
  // An explicit offset names a moment, given back in local time.
  const DateTime offset = DateTime::Parse("2024-07-15T08:00:00-04:00");
  // 08:00 at four hours behind UTC is 12:00 UTC, which is 14:00 in Berlin summer time.
  EXPECT_EQ(offset.Kind(), DateTimeKind::Local);
  EXPECT_EQ(offset, summer.ToLocalTime());

  // Replaces Berlin for the rest of the test. West of UTC, going local subtracts hours and going
  // to UTC adds them, so the next two conversions would leave the range at either end and are
  // clamped.
  ScopedTimeZone west(kNewYork);
  EXPECT_EQ(DateTime::MinValue().ToLocalTime(), DateTime::MinValue());
  EXPECT_EQ(DateTime::MaxValue().ToUniversalTime(), DateTime::MaxValue());
  // The same value that gave 13:00 before now gives 07:00, so a conversion must follow the zone in
  // force when it is called.
  EXPECT_EQ(winter.ToLocalTime(), DateTime(2024, 1, 15, 7, 0, 0));
}

TEST(DateTimeTest, NowFollowsTheTestClock) {
  ScopedTimeZone tz(kBerlin);
  {
    // 23:30 UTC is already 00:30 the next day in Berlin, which makes Today differ from the UTC
    // date.
    DateTime::ScopedClock clock(DateTime(2024, 3, 5, 23, 30, 0, DateTimeKind::Utc));
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 3, 5, 23, 30, 0));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 3, 6, 0, 30, 0));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Today(), DateTime(2024, 3, 6));
    EXPECT_EQ(DateTime::Today().Kind(), DateTimeKind::Local);

    clock.Advance(TimeSpan::FromHours(24));
    EXPECT_EQ(DateTime::Today(), DateTime(2024, 3, 7));
    // A Local reading is converted using the current zone: 09:00 in Berlin summer time becomes
    // 07:00 UTC.
    clock.Set(DateTime(2024, 7, 1, 9, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 7, 1, 7, 0, 0));
    {
      DateTime::ScopedClock inner(DateTime(2030, 1, 1, 0, 0, 0, DateTimeKind::Utc));
      EXPECT_EQ(DateTime::UtcNow().Year(), 2030);
    }
    // Ending the inner clock brings back the outer one at its last Set value, not at the moment it
    // was created with.
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 7, 1, 7, 0, 0));
  }
  // Back on the system clock.
  EXPECT_GE(DateTime::UtcNow().Year(), 2024);
  EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
}

}  // namespace
}  // namespace leapgrid
