// UTF-8 text helpers.
//
// All game text is UTF-8. Whenever the game counts, cuts or classifies
// characters it means code points, never bytes: a player name of two Chinese
// characters is two characters long, not six. Malformed input never throws:
// each byte that does not start a well-formed sequence decodes as one U+FFFD
// replacement character, so lengths and cuts stay defined for any bytes.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace leapgrid::utf8 {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point that starts at byte `pos` and moves `pos` past it.
// Overlong forms, surrogates, values above U+10FFFF and cut sequences give
// kReplacementCharacter and advance by one byte. Requires pos < text.size().
char32_t Decode(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of `codePoint`; surrogates and values above U+10FFFF
// are written as U+FFFD.
void Append(std::string& out, char32_t codePoint);
std::string Encode(char32_t codePoint);

// True when the whole text is well-formed UTF-8.
bool IsValid(std::string_view text);

// Number of code points (each malformed byte counts as one).
std::size_t Length(std::string_view text);

// The first `count` code points of `text` (all of it when shorter). The cut
// never splits a sequence.
std::string_view Left(std::string_view text, std::size_t count);
// `text` when it has at most `count` code points, else its first `count`
// followed by "...": how a label shows a name or title too long for it.
std::string Shortened(std::string_view text, std::size_t count);

// Conversions to and from UTF-16 code units (malformed input becomes U+FFFD,
// unpaired surrogates in UTF-16 input too).
std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view text);
std::u32string ToUtf32(std::string_view text);
std::string FromUtf32(std::u32string_view text);

// Character classes.
constexpr bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
constexpr bool IsAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
// The CJK unified ideographs U+4E00..U+9FA5 ("一" to "龥"), the range player
// names accept.
constexpr bool IsCjkIdeograph(char32_t c) { return c >= 0x4E00 && c <= 0x9FA5; }
// Unicode white space (the White_Space property): ASCII blanks, NEL, NBSP,
// the ideographic space U+3000 and the other spaces and line separators.
bool IsWhiteSpace(char32_t c);

// Text without leading / trailing white space (code-point aware).
std::string_view TrimStart(std::string_view text);
std::string_view TrimEnd(std::string_view text);
std::string_view Trim(std::string_view text);

// Range over the code points of a text: `for (char32_t c : CodePoints(s))`.
// The text must outlive the range.
class CodePoints {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char32_t;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = char32_t;

    iterator() = default;
    iterator(std::string_view text, std::size_t pos) : text_(text), pos_(pos) { Load(); }

    char32_t operator*() const { return current_; }
    // Byte offset of the current code point.
    std::size_t offset() const { return pos_; }
    iterator& operator++() {
      pos_ = next_;
      Load();
      return *this;
    }
    iterator operator++(int) {
      iterator copy = *this;
      ++*this;
      return copy;
    }
    bool operator==(const iterator& other) const { return pos_ == other.pos_; }

   private:
    void Load() {
      next_ = pos_;
      if (pos_ < text_.size()) current_ = Decode(text_, next_);
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t next_ = 0;
    char32_t current_ = 0;
  };

  explicit CodePoints(std::string_view text) : text_(text) {}
  iterator begin() const { return iterator(text_, 0); }
  iterator end() const { return iterator(text_, text_.size()); }

 private:
  std::string_view text_;
};

}  // namespace leapgrid::utf8
