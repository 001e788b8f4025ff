/*
 * Converts bytes to Base64 text and back without keeping state between calls. Both directions work
 * through a 24-bit number: three bytes on one side, four 6-bit alphabet indexes on the other. The
 * encoder takes any bytes, while the decoder strips blanks first and judges length and padding on
 * what is left.
 */
#include "app/shared/base64.h"

namespace leapgrid {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back(kAlphabet[v & 63]);
  }
  const std::size_t rest = bytes.size() - i;
  // One byte left over gives two characters and "==", two give three characters and "=": the
  // single byte 0x4D becomes "TQ==".
  if (rest > 0) {
    uint32_t v = uint32_t{bytes[i]} << 16;
    if (rest == 2) v |= uint32_t{bytes[i + 1]} << 8;
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

std::vector<uint8_t> Base64Decode(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (char c : text) {
    if (!IsBlank(c)) compact.push_back(c);
  }
  if (compact.size() % 4 != 0) throw Base64Error("Base64 text length is not a multiple of 4");
  std::size_t padding = 0;
  if (!compact.empty() && compact.back() == '=') ++padding;
  // Looks at the second last place even when the last is not '='. "AB=C" thus counts 1, and the
  // loop throws because its '=' sits at k = 2, before 4 - 1.
  if (compact.size() >= 2 && compact[compact.size() - 2] == '=') ++padding;
  std::vector<uint8_t> out;
  out.reserve(compact.size() / 4 * 3);
  for (std::size_t i = 0; i < compact.size(); i += 4) {
    const bool last = i + 4 == compact.size();
    uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = compact[i + k];
      int sextet = SextetOf(c);
      if (sextet < 0) {
        if (c != '=' || !last || k < 4 - padding) throw Base64Error(std::string("invalid Base64 character '") + c + "'");
        sextet = 0;
      }
      v = (v << 6) | static_cast<uint32_t>(sextet);
    }
    out.push_back(static_cast<uint8_t>(v >> 16));
    // Padding went into v as zero bits, so the bytes it would fill are left out: "TQ==" gives one
    // byte, not three.
    if (!last || padding < 2) out.push_back(static_cast<uint8_t>(v >> 8));
    if (!last || padding < 1) out.push_back(static_cast<uint8_t>(v));
  }
  return out;
}

}  // namespace leapgrid
