// Calendar date-times and time spans with 100-nanosecond resolution.
//
// A DateTime counts ticks of 100 ns since 0001-01-01 00:00:00 in the proleptic
// Gregorian calendar and carries a kind saying whether that wall-clock reading is
// local time, UTC, or unspecified. The default value is MinValue (tick 0, the
// start of year 1), which records use as "never happened".
//
// Comparisons look at the ticks only, never at the kind: a Utc and a Local value
// with equal readings compare equal, as with any wall-clock value.
//
// Conversions between local time and UTC go through the system time zone (TZ).
// ToLocalTime treats an Unspecified value as UTC and ToUniversalTime treats it as
// local, so a value read back from text converts the way it was written.
//
// "Now" comes from a replaceable clock so tests can run at a chosen moment
// without waiting (SetClockForTesting / ScopedClock).
//
// The text form written by ToString is the invariant general form
// "MM/dd/yyyy HH:mm:ss" (24-hour clock, no fraction). Parse reads that form and
// the usual variants around it; see Parse.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace leapgrid {

// A signed length of time in 100 ns ticks.
class TimeSpan {
 public:
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
  constexpr TimeSpan(int32_t hours, int32_t minutes, int32_t seconds)
      : TimeSpan(0, hours, minutes, seconds) {}
  constexpr TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds = 0)
      : ticks_(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
               seconds * TicksPerSecond + milliseconds * TicksPerMillisecond) {}

  static constexpr TimeSpan Zero() { return TimeSpan(); }
  static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
  // Fractional amounts are rounded to the nearest tick.
  static TimeSpan FromDays(double days);
  static TimeSpan FromHours(double hours);
  static TimeSpan FromMinutes(double minutes);
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMilliseconds(double milliseconds);

  constexpr int64_t Ticks() const { return ticks_; }
  // Whole components; for a negative span every component is negative or zero.
  constexpr int32_t Days() const { return static_cast<int32_t>(ticks_ / TicksPerDay); }
  constexpr int32_t Hours() const { return static_cast<int32_t>(ticks_ / TicksPerHour % 24); }
  constexpr int32_t Minutes() const { return static_cast<int32_t>(ticks_ / TicksPerMinute % 60); }
  constexpr int32_t Seconds() const { return static_cast<int32_t>(ticks_ / TicksPerSecond % 60); }
  constexpr int32_t Milliseconds() const { return static_cast<int32_t>(ticks_ / TicksPerMillisecond % 1000); }
  // The whole span in one unit, with fraction.
  double TotalDays() const { return static_cast<double>(ticks_) / static_cast<double>(TicksPerDay); }
  double TotalHours() const { return static_cast<double>(ticks_) / static_cast<double>(TicksPerHour); }
  double TotalMinutes() const { return static_cast<double>(ticks_) / static_cast<double>(TicksPerMinute); }
  double TotalSeconds() const { return static_cast<double>(ticks_) / static_cast<double>(TicksPerSecond); }
  double TotalMilliseconds() const { return static_cast<double>(ticks_) / static_cast<double>(TicksPerMillisecond); }

  constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
  constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(ticks_ + other.ticks_); }
  constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(ticks_ - other.ticks_); }
  constexpr TimeSpan& operator+=(TimeSpan other) { ticks_ += other.ticks_; return *this; }
  constexpr TimeSpan& operator-=(TimeSpan other) { ticks_ -= other.ticks_; return *this; }
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  int64_t ticks_ = 0;
};

enum class DateTimeKind { Unspecified, Utc, Local };

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// Thrown by DateTime::Parse for text that is not a date-time.
class DateTimeFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DateTime {
 public:
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  // Ticks from 0001-01-01 to 1970-01-01 and to 1601-01-01 (file time epoch).
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
  static constexpr int64_t FileTimeEpochTicks = 504'911'232'000'000'000;

  // The minimum value, 0001-01-01 00:00:00, Unspecified.
  constexpr DateTime() = default;
  // Throws std::out_of_range when ticks lie outside [0, MaxTicks].
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // Throws std::out_of_range for a component outside its calendar range.
  DateTime(int32_t year, int32_t month, int32_t day, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
           DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
           int32_t millisecond, DateTimeKind kind = DateTimeKind::Unspecified);

  static constexpr DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue() { return DateTime(MaxTicks); }
  static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }
  // Same reading, different kind (no conversion).
  static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }

  static bool IsLeapYear(int32_t year);
  static int32_t DaysInMonth(int32_t year, int32_t month);

  // The current moment from the clock: local time, UTC, and today's local date.
  static DateTime Now();
  static DateTime UtcNow();
  static DateTime Today();

  // The clock returns the current moment; its value is taken as UTC unless its
  // kind is Local. An empty function restores the system clock.
  using Clock = std::function<DateTime()>;
  static void SetClockForTesting(Clock clock);

  // Freezes "now" at a chosen moment for its lifetime and restores the previous
  // clock afterwards. A value of kind Local is converted to UTC; any other kind is
  // taken as UTC.
  class ScopedClock;

  constexpr int64_t Ticks() const { return ticks_; }
  constexpr DateTimeKind Kind() const { return kind_; }
  int32_t Year() const;
  int32_t Month() const;
  int32_t Day() const;
  int32_t Hour() const { return static_cast<int32_t>(ticks_ / TimeSpan::TicksPerHour % 24); }
  int32_t Minute() const { return static_cast<int32_t>(ticks_ / TimeSpan::TicksPerMinute % 60); }
  int32_t Second() const { return static_cast<int32_t>(ticks_ / TimeSpan::TicksPerSecond % 60); }
  int32_t Millisecond() const { return static_cast<int32_t>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
  int32_t DayOfYear() const;
  leapgrid::DayOfWeek DayOfWeek() const;
  // Midnight of the same day, same kind.
  DateTime Date() const;
  TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

  // Arithmetic keeps the kind and throws std::out_of_range when the result
  // leaves [MinValue, MaxValue]. Fractions are rounded to the nearest tick.
  DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
  DateTime AddTicks(int64_t ticks) const;
  DateTime AddMilliseconds(double milliseconds) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddMinutes(double minutes) const;
  DateTime AddHours(double hours) const;
  DateTime AddDays(double days) const;
  // Calendar months and years; the day is clamped to the target month's length.
  DateTime AddMonths(int32_t months) const;
  DateTime AddYears(int32_t years) const;

  DateTime operator+(TimeSpan span) const { return Add(span); }
  DateTime operator-(TimeSpan span) const { return AddTicks(-span.Ticks()); }
  DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
  DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
  TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks_ - other.ticks_); }

  constexpr bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
  constexpr std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

  // Conversions through the system time zone; results are clamped to
  // [MinValue, MaxValue].
  DateTime ToLocalTime() const;
  DateTime ToUniversalTime() const;
  // Ticks since 1601-01-01 UTC; throws std::out_of_range before 1601.
  int64_t ToFileTimeUtc() const;

  // "MM/dd/yyyy HH:mm:ss", e.g. "03/05/2024 07:08:09".
  std::string ToString() const;
  // "yyyy-MM-ddTHH:mm:ss.fffffff" plus "Z" for Utc; round-trips every tick and
  // the Utc kind.
  std::string ToIsoString() const;

  // Reads, ignoring leading and trailing blanks:
  //   M/d/yyyy [H:mm[:ss[.fffffff]] [AM|PM]]   (also MM/dd/yyyy HH:mm:ss; a
  //                                            two-digit year means 1950-2049)
  //   yyyy/M/d [time as above]
  //   yyyy-MM-dd[(T| )HH:mm[:ss[.fffffff]]][Z|(+|-)hh:mm]
  // A date alone means midnight. The kind is Unspecified, except that "Z" gives a
  // Utc value and an explicit offset gives the moment converted to local time
  // (kind Local). Parse throws DateTimeFormatError naming the problem.
  static DateTime Parse(std::string_view text);
  static std::optional<DateTime> TryParse(std::string_view text);

 private:
  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

class DateTime::ScopedClock {
 public:
  explicit ScopedClock(DateTime now);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

  void Set(DateTime now);
  void Advance(TimeSpan span);
  DateTime utcNow() const { return utcNow_; }

 private:
  DateTime utcNow_;
  Clock previous_;
};

}  // namespace leapgrid
