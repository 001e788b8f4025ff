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
//
// Every unpacking names the most bytes the text it carries may inflate to (one
// of the UnpackLimit constants): a few hundred bytes of deflate can stand for
// gigabytes, and the bound is checked while inflating, so such a text is
// refused after at most the bound's worth of work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace leapgrid {

// Most bytes each kind of packed text may unpack to, with room to spare over
// what the game itself writes.
struct UnpackLimit {
  // The grid text of a level: a 16 by 16 grid is about a kilobyte.
  static constexpr size_t kLevelGrid = 16 * 1024;
  // The favourite-list clipboard text: ids and titles of a few hundred levels.
  static constexpr size_t kFavoriteList = 256 * 1024;
  // A level server request body or answer: a page of levels or comments.
  static constexpr size_t kServerMessage = 4 * 1024 * 1024;
  // The cloud save package: every record of one player, own levels included.
  static constexpr size_t kCloudPackage = 16 * 1024 * 1024;
};

class CompressString {
 public:
  CompressString() = delete;

  // Text -> gzip -> Base64. The deflate state is kept per thread and reused.
  static std::string GetStringByDataset(std::string_view text);
  // Base64 -> gunzip -> text. Throws LevelFormatError for text that is not
  // Base64 or bytes that are not a gzip member, and when the unpacked text would
  // exceed maxBytes. Byte sequences that are not UTF-8 become U+FFFD.
  static std::string GetDatasetByString(std::string_view text, size_t maxBytes);

  static std::string GZipCompressString(std::string_view text) { return GetStringByDataset(text); }
  static std::string GZipDecompressString(std::string_view text, size_t maxBytes) {
    return GetDatasetByString(text, maxBytes);
  }

  // One complete gzip member (trailer included).
  static std::vector<uint8_t> Compress(std::span<const uint8_t> bytes);
  // Every member of the input, inflated into a growing buffer. Throws
  // LevelFormatError for a bad or truncated member or past maxBytes of output.
  static std::vector<uint8_t> Decompress(std::span<const uint8_t> bytes, size_t maxBytes);
};

bool IsValidUtf8(std::string_view bytes);
// Replaces every byte sequence that is not UTF-8 with U+FFFD.
std::string ToValidUtf8(std::string_view bytes);

}  // namespace leapgrid
