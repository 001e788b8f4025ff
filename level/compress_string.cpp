#include "level/compress_string.h"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "platform/base/base64.h"
#include "level/level_format_error.h"

namespace leapgrid {
namespace {

constexpr int kGzipWindowBits = 15 + 16;  // deflate window 2^15, gzip wrapper
constexpr size_t kFirstOutput = 4096;
constexpr size_t kMaxStep = std::numeric_limits<uInt>::max();

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// zlib streams are costly to set up (the deflate state alone is some 270 kB),
// so each thread keeps one of each and resets it between texts.
class Deflater {
 public:
  Deflater() {
    if (deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
      throw std::runtime_error("zlib deflateInit2 failed");
    }
  }
  ~Deflater() { deflateEnd(&stream_); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  static z_stream& ForThisThread() {
    thread_local Deflater deflater;
    if (deflateReset(&deflater.stream_) != Z_OK) throw std::runtime_error("zlib deflateReset failed");
    return deflater.stream_;
  }

 private:
  z_stream stream_{};
};

class Inflater {
 public:
  Inflater() {
    if (inflateInit2(&stream_, kGzipWindowBits) != Z_OK) throw std::runtime_error("zlib inflateInit2 failed");
  }
  ~Inflater() { inflateEnd(&stream_); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  static z_stream& ForThisThread() {
    thread_local Inflater inflater;
    if (inflateReset(&inflater.stream_) != Z_OK) throw std::runtime_error("zlib inflateReset failed");
    return inflater.stream_;
  }

 private:
  z_stream stream_{};
};

// Inflates every member of `bytes` into `out` (a byte vector or a string). The
// buffer never grows past maxBytes + 1, and one byte past maxBytes is the
// refusal, so a bomb costs at most the bound's worth of work and memory.
template <typename Buffer>
void InflateInto(std::span<const uint8_t> bytes, size_t maxBytes, Buffer& out) {
  if (bytes.empty()) throw LevelFormatError("not a gzip member: no data");
  z_stream& stream = Inflater::ForThisThread();
  const size_t ceiling = std::max(maxBytes, maxBytes + 1);
  out.resize(std::min(ceiling, std::max(kFirstOutput, bytes.size() * 4)));
  size_t used = 0;
  size_t inputLeft = bytes.size();
  stream.next_in = const_cast<Bytef*>(bytes.data());
  int members = 0;
  for (;;) {
    if (used == out.size()) out.resize(std::min(ceiling, out.size() * 2));
    const auto inStep = static_cast<uInt>(std::min(inputLeft, kMaxStep));
    const auto outStep = static_cast<uInt>(std::min(out.size() - used, kMaxStep));
    stream.avail_in = inStep;
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + used);
    stream.avail_out = outStep;
    const int result = inflate(&stream, Z_NO_FLUSH);
    inputLeft -= inStep - stream.avail_in;
    used += outStep - stream.avail_out;
    if (used > maxBytes) {
      out.clear();
      throw LevelFormatError(fmt::format("unpacked text is longer than {} bytes", maxBytes));
    }
    if (result == Z_STREAM_END) {
      if (inputLeft == 0) break;
      // Another member follows.
      ++members;
      if (inflateReset(&stream) != Z_OK) throw std::runtime_error("zlib inflateReset failed");
      continue;
    }
    if (result == Z_OK) continue;
    if (result == Z_BUF_ERROR && inputLeft == 0) {
      throw LevelFormatError("not a gzip member: the data ends before the member does");
    }
    const std::string why = stream.msg != nullptr ? stream.msg : fmt::format("zlib error {}", result);
    throw LevelFormatError(members == 0 ? fmt::format("not a gzip member: {}", why)
                                        : fmt::format("data after gzip member {} is not a gzip member: {}", members, why));
  }
  out.resize(used);
}

// Length of the UTF-8 sequence starting at s[0] when it is well formed, else 0.
size_t ValidSequenceLength(std::string_view s) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) low = 0xA0;   // no overlong forms
    if (b0 == 0xED) high = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    const unsigned char lo = i == 1 ? low : 0x80;
    const unsigned char hi = i == 1 ? high : 0xBF;
    if (b < lo || b > hi) return 0;
  }
  return length;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  // Level texts are ASCII: eight bytes at a time while no high bit is set.
  while (i + 8 <= bytes.size()) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    if ((word & 0x8080808080808080ull) != 0) break;
    i += 8;
  }
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const size_t n = ValidSequenceLength(bytes.substr(i));
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string ToValidUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const size_t n = ValidSequenceLength(bytes.substr(i));
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::vector<uint8_t> CompressString::Compress(std::span<const uint8_t> bytes) {
  if (bytes.size() > kMaxStep) throw std::runtime_error("text too large to pack");
  z_stream& stream = Deflater::ForThisThread();
  std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  // The bound covers the whole member, so one finishing call writes it all,
  // trailer included.
  const int result = deflate(&stream, Z_FINISH);
  if (result != Z_STREAM_END) throw std::runtime_error(fmt::format("zlib deflate failed ({})", result));
  out.resize(out.size() - stream.avail_out);
  return out;
}

std::vector<uint8_t> CompressString::Decompress(std::span<const uint8_t> bytes, size_t maxBytes) {
  std::vector<uint8_t> out;
  InflateInto(bytes, maxBytes, out);
  return out;
}

std::string CompressString::GetStringByDataset(std::string_view text) {
  if (text.empty()) return {};
  return Base64Encode(Compress(AsBytes(text)));
}

std::string CompressString::GetDatasetByString(std::string_view text, size_t maxBytes) {
  if (text.empty()) return {};
  std::vector<uint8_t> packed;
  try {
    packed = Base64Decode(text);
  } catch (const Base64Error& error) {
    throw LevelFormatError(error.what());
  }
  std::string bytes;
  InflateInto(packed, maxBytes, bytes);
  if (IsValidUtf8(bytes)) return bytes;
  return ToValidUtf8(bytes);
}

}  // namespace leapgrid
