/*
 * Converts between UTF-8 and code points, with Decode and Append as the two primitives the rest is
 * built on. Counting, cutting, trimming and the conversions from UTF-8 step through the text with
 * Decode, directly or through CodePoints; it moves the position by at least one byte per call, so
 * these loops end on any input. The conversions to UTF-8 hand their code points to Append.
 */
#include "platform/base/utf8.h"

namespace leapgrid::utf8 {
namespace {

constexpr bool IsContinuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }
constexpr bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

char32_t Decode(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80u) {
    ++pos;
    return lead;
  }
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  // The lead byte's high bits give the sequence length, its low bits the top of the value.
  // `minimum` is the smallest value that needs this length.
  if ((lead & 0xE0u) == 0xC0u) {
    length = 2;
    value = lead & 0x1Fu;
    minimum = 0x80;
  } else if ((lead & 0xF0u) == 0xE0u) {
    length = 3;
    value = lead & 0x0Fu;
    minimum = 0x800;
  } else if ((lead & 0xF8u) == 0xF0u) {
    length = 4;
    value = lead & 0x07u;
    minimum = 0x10000;
  } else {
    ++pos;
    return kReplacementCharacter;
  }
  // Checked before the continuation bytes are read, so the loop below stays inside the text.
  if (text.size() - pos < length) {
    ++pos;
    return kReplacementCharacter;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[pos + i]);
    if (!IsContinuation(byte)) {
      // Only the lead byte is skipped, since the byte that broke the sequence may start a good
      // one: E4 41 gives U+FFFD, then "A".
      ++pos;
      return kReplacementCharacter;
    }
    // Each continuation byte adds six bits: E4 B8 80 goes 0x4, 0x138, 0x4E00.
    value = (value << 6) | (byte & 0x3Fu);
  }
  // Catches sequences whose bit pattern is fine but whose value is not: C0 AF arrives as 0x2F,
  // below the two-byte minimum of 0x80.
  if (value < minimum || value > 0x10FFFF || IsSurrogate(value)) {
    ++pos;
    return kReplacementCharacter;
  }
  pos += length;
  return value;
}

void Append(std::string& out, char32_t c) {
  if (IsSurrogate(c) || c > 0x10FFFF) c = kReplacementCharacter;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string Encode(char32_t codePoint) {
  std::string out;
  Append(out, codePoint);
  return out;
}

bool IsValid(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    // A well-formed U+FFFD is three bytes; a replacement for bad input is one.
    if (Decode(text, pos) == kReplacementCharacter && pos - start != 3) return false;
  }
  return true;
}

std::size_t Length(std::string_view text) {
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    Decode(text, pos);
    ++count;
  }
  return count;
}

std::string_view Left(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < count && pos < text.size(); ++i) Decode(text, pos);
  return text.substr(0, pos);
}

std::string Shortened(std::string_view text, std::size_t count) {
  const std::string_view kept = Left(text, count);
  // Left returns a prefix, so equal byte sizes mean that nothing was cut.
  return kept.size() == text.size() ? std::string(text) : std::string(kept) + "...";
}

std::u16string ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for any input: no sequence gives more UTF-16 units than it has bytes.
  out.reserve(text.size());
  for (char32_t c : CodePoints(text)) {
    if (c < 0x10000) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      // U+1F600 leaves 0xF600 here; its upper bits give D83D and its low ten bits DE00.
      const char32_t v = c - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    }
  }
  return out;
}

std::string FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      Append(out, 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00));
      // The low half is already used, so step over it as well.
      ++i;
    } else {
      Append(out, unit);  // an unpaired surrogate becomes U+FFFD
    }
  }
  return out;
}

std::u32string ToUtf32(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (char32_t c : CodePoints(text)) out.push_back(c);
  return out;
}

std::string FromUtf32(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) Append(out, c);
  return out;
}

bool IsWhiteSpace(char32_t c) {
  switch (c) {
    case 0x0009: case 0x000A: case 0x000B: case 0x000C: case 0x000D: case 0x0020:
    case 0x0085: case 0x00A0: case 0x1680: case 0x2028: case 0x2029: case 0x202F:
    case 0x205F: case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

std::string_view TrimStart(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Decode moves a copy, so the first character that is not white space stays in the result.
    std::size_t next = pos;
    if (!IsWhiteSpace(Decode(text, next))) break;
    pos = next;
  }
  return text.substr(pos);
}

std::string_view TrimEnd(std::string_view text) {
  // Walk forward: UTF-8 cannot be decoded backwards safely when malformed.
  std::size_t end = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Decode has already moved `pos`, so `end` lands just past the last character to keep; blanks
    // between words survive.
    if (!IsWhiteSpace(Decode(text, pos))) end = pos;
  }
  return text.substr(0, end);
}

std::string_view Trim(std::string_view text) { return TrimEnd(TrimStart(text)); }

}  // namespace leapgrid::utf8
