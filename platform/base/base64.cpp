/*
 * Converts between bytes and Base64 text in groups of three bytes and four characters, each group
 * held in the low 24 bits of a uint32_t. Encoding indexes the alphabet with six bits at a time;
 * decoding looks each character up in a table built at compile time from that same alphabet, so
 * the two directions cannot drift apart.
 */
#include "platform/base/base64.h"

#include <fmt/format.h>

#include <array>


namespace leapgrid {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The three markers are negative to stay clear of the digit values 0 to 63.
constexpr int8_t kPad = -2;
constexpr int8_t kSkip = -3;
constexpr int8_t kBad = -1;

constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> table{};
  table.fill(kBad);
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  table['='] = kPad;
  for (char c : {' ', '\t', '\n', '\r', '\f', '\v'}) table[static_cast<unsigned char>(c)] = kSkip;
  return table;
}

constexpr std::array<int8_t, 256> kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t n = uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += kAlphabet[n >> 6 & 63];
    out += kAlphabet[n & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    // Missing bytes count as zero bits. A lone "f" (0x66) gives n = 0x660000, whose first two
    // digits are 25 and 32, hence "Zg==".
    const uint32_t n = uint32_t{bytes[i]} << 16 | (rest == 2 ? uint32_t{bytes[i + 1]} << 8 : 0);
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += rest == 2 ? kAlphabet[n >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

std::vector<uint8_t> Base64Decode(std::string_view text) {
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  uint32_t group = 0;
  int filled = 0;   // characters of the current group, padding included
  int padding = 0;  // '=' seen so far
  size_t symbols = 0;
  for (size_t pos = 0; pos < text.size(); ++pos) {
    const auto c = static_cast<unsigned char>(text[pos]);
    const int8_t value = kDecode[c];
    if (value == kSkip) continue;
    if (value == kBad) {
      // Printable characters are quoted as they are; other bytes are shown in hex to keep control
      // characters out of the message.
      throw Base64Error(c >= 0x20 && c < 0x7f
                                 ? fmt::format("not Base64: character '{}' at {}", static_cast<char>(c), pos)
                                 : fmt::format("not Base64: byte 0x{:02x} at {}", c, pos));
    }
    ++symbols;
    if (value == kPad) {
      // Only the third and fourth places of the last group may be padding.
      if (filled < 2) throw Base64Error(fmt::format("not Base64: misplaced '=' at {}", pos));
      // Never reset between groups, so in "Zg==Zg==" the Z at 4 is refused as data after '='.
      ++padding;
    } else if (padding > 0) {
      throw Base64Error(fmt::format("not Base64: data after '=' at {}", pos));
    }
    // Padding shifts in six zero bits, which keeps the real bits in place. "Zg==" ends as
    // 0x660000, and with two paddings only the top byte, 0x66, is written.
    group = group << 6 | static_cast<uint32_t>(value < 0 ? 0 : value);
    if (++filled == 4) {
      out.push_back(static_cast<uint8_t>(group >> 16));
      if (padding < 2) out.push_back(static_cast<uint8_t>(group >> 8));
      if (padding < 1) out.push_back(static_cast<uint8_t>(group));
      group = 0;
      filled = 0;
    }
  }
  if (filled != 0) {
    throw Base64Error(fmt::format("not Base64: {} characters is not a multiple of four", symbols));
  }
  return out;
}

}  // namespace leapgrid
