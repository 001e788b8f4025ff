/*
 * Turns numbers, time spans and dates into display text and takes apart or converts strings for
 * names, URLs and backslash escapes. The functions keep no state between calls. The number paths
 * share FormatTrimmed, and both decoders rely on ReadHex, whose -1 tells them to keep a malformed
 * escape as literal text instead of failing.
 */
#include <fmt/format.h>

#include <cmath>
#include <exception>

#include "app/shared/game_tools.h"
#include "platform/base/log.h"
#include "platform/base/utf8.h"

namespace leapgrid {
namespace {

// `value` with `decimals` decimals, then trailing zeros and a bare point
// removed. Only a text that has a point is trimmed: "10" must stay "10".
std::string FormatTrimmed(double value, int32_t decimals) {
  std::string text = fmt::format("{:.{}f}", value, decimals);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads `digits` hex digits at text[pos]; -1 when they are not all there.
int64_t ReadHex(std::string_view text, std::size_t pos, std::size_t digits) {
  // The length is checked first, so callers may pass a position at the very end: in "100%" the
  // decoder asks for two digits at position 4 and gets -1.
  if (text.size() < pos + digits) return -1;
  int64_t value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const int digit = HexValue(text[pos + i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

bool IsBlank(std::string_view text) { return utf8::TrimStart(text).empty(); }

}  // namespace

std::string GameTools::GetShortNumber(double num, int32_t numberCount) {
  if (num < 0) return "-" + GetShortNumber(-num, numberCount);
  if (numberCount < 0) numberCount = 0;
  if (num < 1000) {
    // Values below the smallest step that can be shown become "0": with two decimals the limit is
    // 0.01, so 0.004 gives "0" and 0.01 is still written out.
    if (num < 1.0 / std::pow(10.0, numberCount)) return "0";
    if (num == std::floor(num)) return fmt::format("{:.0f}", num);
    return FormatTrimmed(num, numberCount);
  }
  double divisor = 1e9;
  const char* suffix = "B";
  if (num < 1e6) {
    divisor = 1e3;
    suffix = "K";
  } else if (num < 1e9) {
    divisor = 1e6;
    suffix = "M";
  }
  const double quotient = num / divisor;
  // Exact multiples skip the decimals, so 4.25e12 gives "4250B", as B is the largest unit. Others
  // are rounded and trimmed: 1234567 with one decimal gives 1.2 and "M".
  if (std::fmod(num, divisor) == 0) return fmt::format("{:.0f}{}", quotient, suffix);
  return FormatTrimmed(quotient, numberCount) + suffix;
}

std::string GameTools::TimeSpanToString(TimeSpan timeSpan, bool isHour) {
  const int64_t ticks = timeSpan.Ticks();
  // Negating in unsigned arithmetic also works for the smallest 64-bit value, which has no
  // positive counterpart.
  const uint64_t magnitude = ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
  const uint64_t totalSeconds = magnitude / static_cast<uint64_t>(TimeSpan::TicksPerSecond);
  // The sign depends on whole seconds, so minus half a second reads "00:00" and minus 61 seconds
  // "-01:01".
  const char* sign = ticks < 0 && totalSeconds > 0 ? "-" : "";
  if (isHour) {
    return fmt::format("{}{:02}:{:02}:{:02}", sign, totalSeconds / 3600, totalSeconds / 60 % 60, totalSeconds % 60);
  }
  return fmt::format("{}{:02}:{:02}", sign, totalSeconds / 60, totalSeconds % 60);
}

std::string GameTools::MidStrEx(std::string_view source, std::string_view startstr, std::string_view endstr) {
  try {
    const std::size_t start = source.find(startstr);
    if (start == std::string_view::npos) return {};
    const std::size_t from = start + startstr.size();
    // The end mark is searched from behind the start mark, so an earlier one is ignored. If either
    // mark is absent the result is empty, just as when the marks touch.
    const std::size_t end = source.find(endstr, from);
    if (end == std::string_view::npos) return {};
    return std::string(source.substr(from, end - from));
  } catch (const std::exception& error) {
    log::Error(std::string("MidStrEx Err:") + error.what());
    return {};
  }
}

bool GameTools::IsPlayerNameLegal(std::string_view name) {
  if (name.empty() || !utf8::IsValid(name)) return false;
  for (char32_t c : utf8::CodePoints(name)) {
    if (!utf8::IsAsciiLetter(c) && !utf8::IsAsciiDigit(c) && c != U'_' && !utf8::IsCjkIdeograph(c)) return false;
  }
  return true;
}

int32_t GameTools::GetDateTimeToday() {
  // The clock is read once, so year, month and day belong to the same moment even around midnight.
  // 5 March 2024 gives 20240305.
  const DateTime now = DateTime::Now();
  return now.Year() * 10000 + now.Month() * 100 + now.Day();
}

std::string GameTools::UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char c : text) {
    // A char may be signed; as unsigned char, bytes from 0x80 up give table indexes 0 to 15 below.
    // Each byte of a UTF-8 character gets its own %XX.
    const auto byte = static_cast<unsigned char>(c);
    if (utf8::IsAsciiLetter(byte) || utf8::IsAsciiDigit(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    }
  }
  return out;
}

std::string GameTools::UrlDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && ReadHex(text, i + 1, 2) >= 0) {
      out.push_back(static_cast<char>(ReadHex(text, i + 1, 2)));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string GameTools::Unescape(std::string_view text) {
  if (IsBlank(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // A backslash at the very end has nothing to escape and is kept.
    if (c != '\\' || i + 1 == text.size()) {
      out.push_back(c);
      ++i;
      continue;
    }
    const char e = text[i + 1];
    switch (e) {
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      case 'r': out.push_back('\r'); break;
      case 'f': out.push_back('\f'); break;
      case 'v': out.push_back('\v'); break;
      case 'a': out.push_back('\a'); break;
      case 'b': out.push_back('\b'); break;
      case 'e': out.push_back('\x1B'); break;
      case '0': out.push_back('\0'); break;
      case 'x': {
        const int64_t value = ReadHex(text, i + 2, 2);
        if (value < 0) {
          out.append("\\x");
        } else {
          // The value is appended as a code point, so \xE9 yields the two UTF-8 bytes of U+00E9,
          // not one raw byte.
          utf8::Append(out, static_cast<char32_t>(value));
          i += 2;
        }
        break;
      }
      case 'u': {
        const int64_t unit = ReadHex(text, i + 2, 4);
        if (unit < 0) {
          out.append("\\u");
          break;
        }
        i += 4;
        auto codePoint = static_cast<char32_t>(unit);
        if (unit >= 0xD800 && unit <= 0xDBFF && text.substr(i + 2, 2) == "\\u") {
          const int64_t low = ReadHex(text, i + 4, 4);
          if (low >= 0xDC00 && low <= 0xDFFF) {
            codePoint = static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            i += 6;
          }
        }
        utf8::Append(out, codePoint);  // an unpaired surrogate becomes U+FFFD
        break;
      }
      default:
        out.push_back(e);
        break;
    }
    // Skips the backslash and the letter; the hex cases have already added their digits.
    i += 2;
  }
  return out;
}

}  // namespace leapgrid
