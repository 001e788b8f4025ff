// The packer for every text the game sends as a level string or packed body:
// UTF-8 bytes, one gzip member (RFC 1952), standard Base64.
//
// The writer's gzip header is zlib's (no name, time stamp 0); readers accept any
// valid gzip member whatever its header holds (name, comment, extra field,
// header checksum, time stamp, system byte, compression level) and also several
// members one after another, as gzip itself does.
//
// The empty text packs to the empty text and the empty text unpacks to the
// empty text, so an empty grid travels as "" (a null text is packed as empty:
// pass value_or("")).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace leapgrid {

class CompressString {
 public:
  CompressString() = delete;

  static constexpr size_t kUnlimited = std::numeric_limits<size_t>::max();

  // Text -> gzip -> Base64.
  static std::string GetStringByDataset(std::string_view text);
  // Base64 -> gunzip -> text. Throws LevelFormatError for text that is not
  // Base64 or bytes that are not a gzip member, and when the unpacked text would
  // exceed maxBytes. Byte sequences that are not UTF-8 become U+FFFD.
  static std::string GetDatasetByString(std::string_view text, size_t maxBytes = kUnlimited);

  static std::string GZipCompressString(std::string_view text) { return GetStringByDataset(text); }
  static std::string GZipDecompressString(std::string_view text, size_t maxBytes = kUnlimited) {
    return GetDatasetByString(text, maxBytes);
  }

  // One complete gzip member (trailer included).
  static std::vector<uint8_t> Compress(std::span<const uint8_t> bytes);
  // Every member of the input, inflated in chunks of 1,024 bytes. Throws
  // LevelFormatError for a bad or truncated member or past maxBytes of output.
  static std::vector<uint8_t> Decompress(std::span<const uint8_t> bytes, size_t maxBytes = kUnlimited);
};

// Replaces every byte sequence that is not UTF-8 with U+FFFD.
std::string ToValidUtf8(std::string_view bytes);

}  // namespace leapgrid
