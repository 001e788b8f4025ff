/*
 * Validates text and ids by returning a result instead of throwing, so callers choose how to
 * refuse.
 */
#include "services/common/text_rules.h"

#include <charconv>

#include "platform/base/utf8.h"

namespace leapgrid::services {

namespace {

constexpr size_t kMaxPlayerIdLength = 64;

}  // namespace

// Bad wins over TooLong, and an empty text is Ok. Length is measured last, on text already known
// to be valid UTF-8.
TextCheck CheckText(std::string_view text, size_t maxCharacters) {
  if (!utf8::IsValid(text)) return TextCheck::Bad;
  for (const char c : text) {
    // Where char is signed, the bytes of multi-byte characters are negative and would count as
    // control characters without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return TextCheck::Bad;
  }
  return utf8::Length(text) > maxCharacters ? TextCheck::TooLong : TextCheck::Ok;
}

bool IsPlayerId(std::string_view id) {
  if (id.empty() || id.size() > kMaxPlayerIdLength) return false;
  for (const char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

int32_t ParseId(std::string_view text) {
  // Ten digits are enough for 2147483647 and cannot overflow the int64_t. Refusing a leading zero
  // gives each id a single spelling.
  if (text.empty() || text.size() > 10 || text[0] == '0') return 0;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12a" stops before the end, "-5" parses but is not positive, and 3000000000 exceeds INT32_MAX;
  // all three give 0.
  if (error != std::errc() || end != text.data() + text.size() || value <= 0 || value > INT32_MAX) return 0;
  return static_cast<int32_t>(value);
}

}  // namespace leapgrid::services
