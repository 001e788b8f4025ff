/*
 * Implements calendar time as a count of 100-nanosecond ticks since 0001-01-01 plus a kind that
 * says whether the reading is UTC, local or unspecified. Calendar fields are worked out from the
 * ticks on demand through a day number, and constructors and arithmetic go back through the same
 * conversions. The current time comes from one process-wide clock that tests can replace. Parsing
 * walks a cursor over the text, picks the ISO or slashed form by the first separator, and reports
 * bad text as DateTimeFormatError.
 */
#include "platform/base/date_time.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <utility>

namespace leapgrid {
namespace {

constexpr int64_t kTicksPerDay = TimeSpan::TicksPerDay;
constexpr int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochDays = DateTime::UnixEpochTicks / kTicksPerDay;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // The year is taken to start on 1 March, so that the leap day falls at its end; January and
  // February count to the year before.
  y -= m <= 2 ? 1 : 0;
  // Rounds down for negative years too, which plain division would not. An era is 400 years or
  // 146097 days, after which the calendar repeats.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // The bracket numbers the months from March = 0 to February = 11, and (153 * m + 2) / 5 gives
  // the days before each: 0, 31, 61, 92 and so on.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the year is 1969, so era is 4, yoe 369, doy 306 and doe 135080; 584388 + 135080
  // - 719468 = 0.
  return era * 146097 + doe - 719468;
}

struct Civil {
  int32_t year, month, day;
};

constexpr Civil CivilFromDays(int64_t z) {
  // The inverse of DaysFromCivil. Day 59 becomes 719527, then era 4, doe 135139, yoe 370 and doy
  // 0, which is 1970-03-01.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days so that 365 divides evenly. The last term matters on the final day of
  // an era: without it, 146096 would give year 400 instead of 399.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  // January and February were counted to the previous March-based year, so they move on by one
  // here.
  const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return {static_cast<int32_t>(y), static_cast<int32_t>(m), static_cast<int32_t>(d)};
}

Civil CivilOf(int64_t ticks) { return CivilFromDays(ticks / kTicksPerDay - kUnixEpochDays); }

int64_t DateToTicks(int32_t year, int32_t month, int32_t day) {
  if (year < 1 || year > 9999) throw std::out_of_range(fmt::format("year {} is outside 1 to 9999", year));
  if (month < 1 || month > 12) throw std::out_of_range(fmt::format("month {} is outside 1 to 12", month));
  // The month has to be checked first, because the length of the month depends on it.
  const int32_t days = DateTime::DaysInMonth(year, month);
  if (day < 1 || day > days) {
    throw std::out_of_range(fmt::format("day {} is outside 1 to {} for {:04}-{:02}", day, days, year, month));
  }
  return (DaysFromCivil(year, month, day) + kUnixEpochDays) * kTicksPerDay;
}

int64_t TimeToTicks(int32_t hour, int32_t minute, int32_t second, int32_t millisecond) {
  // Neither 24:00 nor a leap second (second 60) is accepted.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999) {
    throw std::out_of_range(
        fmt::format("time {:02}:{:02}:{:02}.{:03} is not a time of day", hour, minute, second, millisecond));
  }
  return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * kTicksPerSecond +
         millisecond * TimeSpan::TicksPerMillisecond;
}

int64_t RoundToTicks(double value, double ticksPerUnit) {
  const double ticks = std::round(value * ticksPerUnit);
  // Anything beyond the representable span fails in the range check that follows.
  if (!(std::fabs(ticks) < 9.2e18)) throw std::out_of_range("time span is too large");
  // The test above is written as a negation so that NaN fails it as well. Converting a value
  // outside the int64_t range would be undefined.
  return static_cast<int64_t>(ticks);
}

// Created on first use, so it is ready even for code that runs during static initialization. An
// empty function stands for the system clock.
DateTime::Clock& clock() {
  static DateTime::Clock c;
  return c;
}

DateTime SystemUtcNow() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  // A period of 1/10,000,000 second is exactly one tick, so the count can be added to the epoch
  // directly.
  const int64_t ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(
                            sinceEpoch)
                            .count();
  return DateTime(DateTime::UnixEpochTicks + ticks, DateTimeKind::Utc);
}

// Seconds east of UTC that the system time zone applies at a UTC moment.
int64_t LocalOffsetSecondsAt(int64_t utcTicks) {
  const int64_t ticksSinceEpoch = utcTicks - DateTime::UnixEpochTicks;
  int64_t seconds = ticksSinceEpoch / kTicksPerSecond;
  // Division rounds towards zero, so moments before 1970 need one second less: -1 tick gives 0 and
  // a negative remainder, which becomes second -1.
  if (ticksSinceEpoch % kTicksPerSecond < 0) --seconds;
  const auto t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  // When the system cannot convert the moment, it is treated as having no offset.
  if (localtime_r(&t, &tm) == nullptr) return 0;
  return tm.tm_gmtoff;
}

// Keeps zone conversions inside the calendar: near either end the offset could push a valid moment
// out, and the result then stops at the limit instead of throwing.
int64_t Clamp(int64_t ticks) {
  if (ticks < 0) return 0;
  if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
  return ticks;
}

// ---- parsing ----

class Reader {
 public:
  // Holds a view of the text, which must outlive the reader. The position moves forward only, and
  // a failed Accept or AcceptWord leaves it unchanged, so callers can try one form after another.
  explicit Reader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  // The '\0' at the end lets callers compare the next character without testing AtEnd first.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  bool Accept(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  // word must be in upper case, since letters of the text are raised before the comparison.
  bool AcceptWord(std::string_view word) {
    if (text_.size() - pos_ < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
      char c = text_[pos_ + i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c != word[i]) return false;
    }
    pos_ += word.size();
    return true;
  }
  size_t SkipBlanks() {
    size_t start = pos_;
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t')) ++pos_;
    return pos_ - start;
  }
  // Reads 1 to maxDigits decimal digits; digits counts what was read.
  std::optional<int32_t> Number(size_t maxDigits, size_t* digits = nullptr) {
    size_t start = pos_;
    int32_t value = 0;
    // Stops at maxDigits and leaves the remaining digits in place: "123" read with 2 gives 12, and
    // the 3 then fails whatever is expected next. The callers' limits of 2 and 4 also keep value
    // far from overflow.
    while (!AtEnd() && Peek() >= '0' && Peek() <= '9' && pos_ - start < maxDigits) {
      value = value * 10 + (Peek() - '0');
      ++pos_;
    }
    if (digits != nullptr) *digits = pos_ - start;
    // Tells "no digits" apart from a number that is zero.
    if (pos_ == start) return std::nullopt;
    return value;
  }
  // Up to seven fraction digits become ticks; further digits are read and dropped.
  int64_t Fraction() {
    int64_t ticks = 0;
    // The first digit counts tenths of a second: "5" gives 5,000,000 ticks and "0000001" gives 1.
    // After seven digits scale reaches 0 and the rest only moves the position.
    int64_t scale = 1'000'000;
    while (!AtEnd() && Peek() >= '0' && Peek() <= '9') {
      if (scale > 0) {
        ticks += (Peek() - '0') * scale;
        scale /= 10;
      }
      ++pos_;
    }
    return ticks;
  }
  std::string_view Rest() const { return text_.substr(pos_); }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

struct Parsed {
  // The reading as written in the text; an explicit offset is kept apart and applied in
  // ParseOrThrow.
  int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;
  std::optional<int64_t> offsetSeconds;  // explicit +hh:mm / -hh:mm
};

// Being noreturn, it may end a branch without a return value or with variables still unset, as in
// CheckedDate and ParseSlashed.
[[noreturn]] void Fail(std::string_view text, std::string_view why) {
  throw DateTimeFormatError(fmt::format("\"{}\" is not a date-time: {}", text, why));
}

int64_t CheckedDate(std::string_view text, int32_t year, int32_t month, int32_t day) {
  // Turns a range error into DateTimeFormatError. TryParse catches that type alone, so without
  // this step "2024-02-30" would throw out of it.
  try {
    return DateToTicks(year, month, day);
  } catch (const std::out_of_range& e) {
    Fail(text, e.what());
  }
}

// H:mm[:ss[.f...]] after the date; the reader stands on the hour.
int64_t ReadTime(Reader& r, std::string_view text, bool allowMeridiem) {
  auto hour = r.Number(2);
  if (!hour) Fail(text, "expected an hour");
  if (!r.Accept(':')) Fail(text, "expected ':' after the hour");
  auto minute = r.Number(2);
  if (!minute) Fail(text, "expected minutes");
  int32_t second = 0;
  int64_t fraction = 0;
  if (r.Accept(':')) {
    auto s = r.Number(2);
    if (!s) Fail(text, "expected seconds");
    second = *s;
    if (r.Accept('.')) {
      // Fraction returns 0 when it finds no digit, so a text that ends in "12:00:00." has to be
      // refused here.
      if (r.Peek() < '0' || r.Peek() > '9') Fail(text, "expected digits after '.'");
      fraction = r.Fraction();
    }
  }
  int32_t h = *hour;
  if (allowMeridiem) {
    // The blank before AM or PM is optional, so "3:05PM" and "3:05 PM" both read.
    size_t blanks = r.SkipBlanks();
    bool pm = false;
    bool meridiem = false;
    if (r.AcceptWord("AM")) {
      meridiem = true;
    } else if (r.AcceptWord("PM")) {
      meridiem = pm = true;
    } else if (blanks > 0 && !r.AtEnd()) {
      Fail(text, fmt::format("unexpected \"{}\"", r.Rest()));
    }
    if (meridiem) {
      if (h < 1 || h > 12) Fail(text, "hour must be 1 to 12 with AM or PM");
      // h % 12 turns 12 into 0: 12 AM becomes 0, 12 PM becomes 12 and 3 PM becomes 15.
      h = h % 12 + (pm ? 12 : 0);
    }
  }
  // Number(2) lets values up to 99 through, so the ranges are checked here, after AM or PM has
  // been applied to the hour.
  if (h > 23) Fail(text, fmt::format("hour {} is outside 0 to 23", h));
  if (*minute > 59) Fail(text, fmt::format("minute {} is outside 0 to 59", *minute));
  if (second > 59) Fail(text, fmt::format("second {} is outside 0 to 59", second));
  return h * TimeSpan::TicksPerHour + *minute * TimeSpan::TicksPerMinute + second * kTicksPerSecond + fraction;
}

Parsed ParseIso(Reader& r, std::string_view text, int32_t year) {
  // The caller has already read the year and the first '-'.
  auto month = r.Number(2);
  if (!month || !r.Accept('-')) Fail(text, "expected yyyy-MM-dd");
  auto day = r.Number(2);
  if (!day) Fail(text, "expected yyyy-MM-dd");
  Parsed p;
  p.ticks = CheckedDate(text, year, *month, *day);
  // A date alone means midnight with an unspecified kind.
  if (r.AtEnd()) return p;
  if (!r.Accept('T') && r.SkipBlanks() == 0) Fail(text, "expected 'T' or a blank after the date");
  p.ticks += ReadTime(r, text, false);
  if (r.Accept('Z') || r.Accept('z')) {
    p.kind = DateTimeKind::Utc;
  } else if (r.Peek() == '+' || r.Peek() == '-') {
    const int64_t sign = r.Peek() == '-' ? -1 : 1;
    r.Accept(r.Peek());
    auto oh = r.Number(2);
    if (!oh) Fail(text, "expected an offset hh:mm");
    // The colon is optional: in "+0530" the first Number(2) stops after 05.
    r.Accept(':');
    auto om = r.Number(2);
    if (!om) Fail(text, "expected an offset hh:mm");
    if (*oh > 14 || *om > 59) Fail(text, "offset is out of range");
    // "-05:30" gives -1 * (5 * 3600 + 30 * 60) = -19800.
    p.offsetSeconds = sign * (*oh * 3600 + *om * 60);
  }
  return p;
}

Parsed ParseSlashed(Reader& r, std::string_view text, int32_t first, size_t firstDigits) {
  size_t digits2 = 0, digits3 = 0;
  auto second = r.Number(2, &digits2);
  if (!second || !r.Accept('/')) Fail(text, "expected M/d/yyyy");
  // Reads up to four digits because this may be the year; when the year came first, more than two
  // are refused below.
  auto third = r.Number(4, &digits3);
  if (!third) Fail(text, "expected M/d/yyyy");
  int32_t year, month, day;
  // The digit count of the first number decides the order: four digits mean yyyy/M/d, one or two
  // mean M/d/yyyy.
  if (firstDigits == 4) {
    year = first;
    month = *second;
    day = *third;
    if (digits3 > 2) Fail(text, "expected yyyy/M/d");
  } else {
    if (firstDigits > 2) Fail(text, "expected M/d/yyyy");
    month = first;
    day = *second;
    if (digits3 == 4) {
      year = *third;
    } else if (digits3 == 2) {
      // Two-digit years from 00 to 49 fall in the 2000s and the rest in the 1900s: 49 is 2049 and
      // 50 is 1950.
      year = *third < 50 ? 2000 + *third : 1900 + *third;
    } else {
      Fail(text, "expected a two- or four-digit year");
    }
  }
  Parsed p;
  p.ticks = CheckedDate(text, year, month, day);
  if (r.AtEnd()) return p;
  if (r.SkipBlanks() == 0) Fail(text, "expected a blank after the date");
  if (r.AtEnd()) return p;
  // Unlike the ISO form, this one accepts AM and PM but no zone.
  p.ticks += ReadTime(r, text, true);
  return p;
}

DateTime ParseOrThrow(std::string_view original) {
  std::string_view text = original;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // Errors quote the original text with its outer blanks, while reading works on the trimmed view.
  if (text.empty()) Fail(original, "the text is empty");

  Reader r(text);
  size_t firstDigits = 0;
  auto first = r.Number(4, &firstDigits);
  if (!first) Fail(original, "expected a date");
  Parsed p;
  if (r.Accept('-')) {
    if (firstDigits != 4) Fail(original, "expected a four-digit year before '-'");
    p = ParseIso(r, original, *first);
  } else if (r.Accept('/')) {
    p = ParseSlashed(r, original, *first, firstDigits);
  } else {
    Fail(original, "expected '/' or '-' after the first number");
  }
  r.SkipBlanks();
  // The readers above stop at the first character they do not know, so leftovers such as "x" in
  // "2024-01-01T10:00x" are caught here.
  if (!r.AtEnd()) Fail(original, fmt::format("unexpected \"{}\"", r.Rest()));

  if (p.offsetSeconds) {
    // A reading with an offset is ahead of UTC by that offset: 02:00 at +02:00 is 00:00 UTC. The
    // result is returned as local time, whereas a text with Z stays Utc.
    const int64_t utc = p.ticks - *p.offsetSeconds * kTicksPerSecond;
    // "0001-01-01T00:00+01:00" lies before tick 0. Left to the constructor it would raise
    // out_of_range, which TryParse does not catch.
    if (utc < 0 || utc > DateTime::MaxTicks) Fail(original, "the moment is out of range");
    return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
  }
  return DateTime(p.ticks, p.kind);
}

}  // namespace

// ---- TimeSpan ----

TimeSpan TimeSpan::FromDays(double days) { return TimeSpan(RoundToTicks(days, static_cast<double>(TicksPerDay))); }
TimeSpan TimeSpan::FromHours(double hours) {
  return TimeSpan(RoundToTicks(hours, static_cast<double>(TicksPerHour)));
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
  return TimeSpan(RoundToTicks(minutes, static_cast<double>(TicksPerMinute)));
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
  return TimeSpan(RoundToTicks(seconds, static_cast<double>(TicksPerSecond)));
}
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
  return TimeSpan(RoundToTicks(milliseconds, static_cast<double>(TicksPerMillisecond)));
}

// ---- DateTime ----

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
  // Keeps ticks_ between 0 and MaxTicks. Other methods rely on this when they divide or take
  // remainders without handling negative values.
  if (ticks < 0 || ticks > MaxTicks) throw std::out_of_range(fmt::format("ticks {} are outside the calendar", ticks));
}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day)), kind_(kind) {}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   int32_t millisecond, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, millisecond)), kind_(kind) {}

bool DateTime::IsLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t DateTime::DaysInMonth(int32_t year, int32_t month) {
  static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Guards the table index; the year is not checked here.
  if (month < 1 || month > 12) throw std::out_of_range(fmt::format("month {} is outside 1 to 12", month));
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime DateTime::UtcNow() {
  const Clock& c = clock();
  if (!c) return SystemUtcNow();
  DateTime now = c();
  // A replaced clock may return local time, which is converted. An unspecified reading is taken to
  // be UTC already.
  if (now.kind_ == DateTimeKind::Local) return now.ToUniversalTime();
  return SpecifyKind(now, DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }
DateTime DateTime::Today() { return Now().Date(); }

// Passing an empty Clock goes back to the system time.
void DateTime::SetClockForTesting(Clock c) { clock() = std::move(c); }

DateTime::ScopedClock::ScopedClock(DateTime now) : previous_(clock()) {
  Set(now);
  // The lambda holds the address of this object, so the object must stay in place while installed.
  // Set and Advance take effect at once because utcNow_ is read at each call.
  clock() = [this] { return utcNow_; };
}

// Puts back the clock found at construction, so nested scoped clocks have to end in reverse order
// of their creation.
DateTime::ScopedClock::~ScopedClock() { clock() = std::move(previous_); }

void DateTime::ScopedClock::Set(DateTime now) {
  utcNow_ = now.kind_ == DateTimeKind::Local ? now.ToUniversalTime() : SpecifyKind(now, DateTimeKind::Utc);
}

void DateTime::ScopedClock::Advance(TimeSpan span) { utcNow_ = utcNow_ + span; }

int32_t DateTime::Year() const { return CivilOf(ticks_).year; }
int32_t DateTime::Month() const { return CivilOf(ticks_).month; }
int32_t DateTime::Day() const { return CivilOf(ticks_).day; }

int32_t DateTime::DayOfYear() const {
  const Civil c = CivilOf(ticks_);
  return static_cast<int32_t>((ticks_ - DateToTicks(c.year, 1, 1)) / kTicksPerDay) + 1;
}

// The enum must count from Sunday = 0. 1970-01-01 is day 719162, and 719163 % 7 = 4 is Thursday.
DayOfWeek DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<leapgrid::DayOfWeek>((ticks_ / kTicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % kTicksPerDay, kind_); }

DateTime DateTime::AddTicks(int64_t ticks) const {
  // Tests the limits before adding, since the sum of a large positive amount could overflow
  // int64_t.
  if ((ticks > 0 && ticks_ > MaxTicks - ticks) || (ticks < 0 && ticks_ < -ticks)) {
    throw std::out_of_range("the result is outside the calendar");
  }
  return DateTime(ticks_ + ticks, kind_);
}

DateTime DateTime::AddMilliseconds(double milliseconds) const {
  return AddTicks(RoundToTicks(milliseconds, static_cast<double>(TimeSpan::TicksPerMillisecond)));
}
DateTime DateTime::AddSeconds(double seconds) const {
  return AddTicks(RoundToTicks(seconds, static_cast<double>(kTicksPerSecond)));
}
DateTime DateTime::AddMinutes(double minutes) const {
  return AddTicks(RoundToTicks(minutes, static_cast<double>(TimeSpan::TicksPerMinute)));
}
DateTime DateTime::AddHours(double hours) const {
  return AddTicks(RoundToTicks(hours, static_cast<double>(TimeSpan::TicksPerHour)));
}
DateTime DateTime::AddDays(double days) const { return AddTicks(RoundToTicks(days, static_cast<double>(kTicksPerDay))); }

DateTime DateTime::AddMonths(int32_t months) const {
  const Civil c = CivilOf(ticks_);
  // Counts months from year 0 with January as 0. For 2024-01-31 plus one month this is 24289,
  // which splits into year 2024 and month 2.
  const int64_t total = int64_t{c.year} * 12 + (c.month - 1) + months;
  const int64_t year = total / 12;
  // A total below 12 would be year 0 or earlier, negative totals included.
  if (total < 12 || year > 9999) throw std::out_of_range("the result is outside the calendar");
  const auto y = static_cast<int32_t>(year);
  const auto m = static_cast<int32_t>(total % 12 + 1);
  // A day the target month lacks becomes its last day, so 31 January 2024 plus one month is 29
  // February.
  const int32_t d = std::min(c.day, DaysInMonth(y, m));
  return DateTime(DateToTicks(y, m, d) + ticks_ % kTicksPerDay, kind_);
}

DateTime DateTime::AddYears(int32_t years) const {
  // Keeps years * 12 within int32_t; AddMonths then checks the calendar itself. A 29 February
  // moves to the 28th when the target year is not a leap year.
  if (years < -10000 || years > 10000) throw std::out_of_range("the result is outside the calendar");
  return AddMonths(years * 12);
}

DateTime DateTime::ToLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  // An unspecified reading is taken as UTC here, while ToUniversalTime takes it as local, so the
  // kind should be set before converting.
  return DateTime(Clamp(ticks_ + LocalOffsetSecondsAt(ticks_) * kTicksPerSecond), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  // Guess the offset at the reading taken as UTC, then correct it once with the
  // offset in force at the guessed moment (differs only near a transition).
  const int64_t guess = ticks_ - LocalOffsetSecondsAt(ticks_) * kTicksPerSecond;
  // In a zone that goes from +1 to +2 at 01:00 UTC, the reading 01:30 first takes +2 and guesses
  // 23:30 of the day before. There +1 applies, so the result is 00:30 UTC.
  const int64_t utc = ticks_ - LocalOffsetSecondsAt(guess) * kTicksPerSecond;
  return DateTime(Clamp(utc), DateTimeKind::Utc);
}

int64_t DateTime::ToFileTimeUtc() const {
  // Local and unspecified readings are converted to UTC first. A file time counts the same
  // 100-nanosecond ticks, only from 1601.
  const int64_t utc = ToUniversalTime().ticks_;
  if (utc < FileTimeEpochTicks) throw std::out_of_range("file times start in 1601");
  return utc - FileTimeEpochTicks;
}

// Parse reads this form back through ParseSlashed, but the fraction of a second and the kind are
// lost.
std::string DateTime::ToString() const {
  const Civil c = CivilOf(ticks_);
  return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", c.month, c.day, c.year, Hour(), Minute(), Second());
}

std::string DateTime::ToIsoString() const {
  const Civil c = CivilOf(ticks_);
  // Only UTC is marked, with Z. A local time is written without its offset and so reads back as
  // unspecified.
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}{}", c.year, c.month, c.day, Hour(), Minute(),
                     Second(), ticks_ % kTicksPerSecond, kind_ == DateTimeKind::Utc ? "Z" : "");
}

DateTime DateTime::Parse(std::string_view text) { return ParseOrThrow(text); }

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
  try {
    return ParseOrThrow(text);
  } catch (const DateTimeFormatError&) {
    return std::nullopt;
  }
}

}  // namespace leapgrid
