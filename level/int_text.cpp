/*
 * Turns one entry of level text into a 32-bit integer and quotes bad input for error messages.
 * ParseInt32 trims white space, takes at most one sign, then scans the digits. It reports failure
 * by return value, leaving callers to throw.
 */
#include "level/int_text.h"

#include <fmt/format.h>


namespace leapgrid {
namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::optional<int32_t> ParseInt32(std::string_view text, std::string* why) {
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // One pass: every character must be a digit; the value is read wide so that
  // -2147483648 fits before the sign is applied, and stops growing once it is
  // past any 32-bit value.
  const uint64_t limit = negative ? 2147483648ull : 2147483647ull;
  uint64_t magnitude = 0;
  // Starts false when nothing follows the trimming and the sign, so a blank or a lone minus is
  // refused.
  bool digitsOnly = !text.empty();
  for (const char c : text) {
    if (c < '0' || c > '9') {
      digitsOnly = false;
      break;
    }
    // The value stops below 21474836490, so it cannot overflow, while the scan goes on:
    // 99999999999x is still reported as not an integer.
    if (magnitude <= limit) magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
  }
  if (!digitsOnly) {
    if (why) *why = "is not a decimal integer";
    return std::nullopt;
  }
  if (magnitude > limit) {
    if (why) *why = "is outside the 32-bit range";
    return std::nullopt;
  }
  const auto wide = static_cast<int64_t>(magnitude);
  return static_cast<int32_t>(negative ? -wide : wide);
}

std::string QuoteForMessage(std::string_view text) {
  constexpr size_t kMaxShown = 40;
  std::string out = "\"";
  for (size_t i = 0; i < text.size() && i < kMaxShown; ++i) {
    // Unsigned, so bytes from 0x80 up are not negative and do not pass for control characters.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      out += fmt::format("\\x{:02x}", c);
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > kMaxShown) out += "...";
  out += '"';
  return out;
}

}  // namespace leapgrid
