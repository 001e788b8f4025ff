/*
 * Checks the packer from both sides: what it writes must be one gzip member in Base64, and what it
 * reads may come from other gzip writers, hold several members, or be damaged and have to fail
 * with LevelFormatError. GzipWith drives zlib directly, so the reader is not tested against its
 * own writer alone. Elsewhere the bytes from Compress are altered or joined before being read
 * back, and the last tests cover the output limit and the repair of bad UTF-8.
 */
#include "level/compress_string.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/base64.h"
#include "level/level_format_error.h"

namespace leapgrid {
namespace {

// Room for every text these tests unpack.
constexpr size_t kAmple = 1 << 20;

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }
std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A gzip member written by zlib directly, with a header and settings of our
// choosing, standing in for other gzip writers.
struct OtherWriter {
  // Shown only in the failure trace; the name written into the gzip header is fileName.
  const char* name;
  int level;
  int strategy;
  uLong time;
  int os;
  // Null leaves the field out of the header; the same holds for comment.
  const char* fileName;
  const char* comment;
  bool extra;
  bool headerCrc;
};

std::vector<uint8_t> GzipWith(const OtherWriter& w, std::string_view text) {
  z_stream s{};
  // Window bits of 15 ask for the largest window, and the added 16 selects the gzip wrapper,
  // without which deflateSetHeader would fail.
  EXPECT_EQ(deflateInit2(&s, w.level, Z_DEFLATED, 15 + 16, 9, w.strategy), Z_OK);
  // One extra subfield: two identifier bytes, a little-endian length of 2, then two data bytes.
  static unsigned char extra[] = {'L', 'G', 2, 0, 'h', 'i'};
  // zlib keeps a pointer to this struct and reads it while deflating, so it must outlive the
  // deflate call.
  gz_header header{};
  header.time = w.time;
  header.os = w.os;
  header.name = reinterpret_cast<Bytef*>(const_cast<char*>(w.fileName));
  header.comment = reinterpret_cast<Bytef*>(const_cast<char*>(w.comment));
  if (w.extra) {
    header.extra = extra;
    header.extra_len = sizeof(extra);
  }
  header.hcrc = w.headerCrc ? 1 : 0;
  EXPECT_EQ(deflateSetHeader(&s, &header), Z_OK);
  // The single Z_FINISH call must end the stream, so the buffer has to hold the whole member from
  // the start.
  std::vector<uint8_t> out(deflateBound(&s, static_cast<uLong>(text.size())) + 256);
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  s.avail_in = static_cast<uInt>(text.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
  // avail_out is the part deflate left unused, so the difference is the length of the member.
  out.resize(out.size() - s.avail_out);
  deflateEnd(&s);
  return out;
}

// One row of 10 and fifteen rows of -1, each entry three characters: 16 * 16 * 3 plus 15 line
// feeds makes 783 bytes.
const std::string kGrid = [] {
  std::string text;
  for (int y = 0; y < 16; ++y) {
    if (y > 0) text += '\n';
    for (int x = 0; x < 16; ++x) text += y == 0 ? "10," : "-1,";
  }
  return text;
}();

TEST(CompressStringTest, EmptyTextStaysEmpty) {
  EXPECT_EQ(CompressString::GetStringByDataset(""), "");
  EXPECT_EQ(CompressString::GetDatasetByString("", kAmple), "");
}

TEST(CompressStringTest, PacksToBase64OfOneGzipMember) {
  for (const std::string& text : {kGrid, std::string("x"), std::string("关卡数据错误 level"), std::string(5000, 'a')}) {
    SCOPED_TRACE(text.substr(0, 20));
    const std::string packed = CompressString::GetStringByDataset(text);
    EXPECT_EQ(packed.size() % 4, 0u);
    EXPECT_EQ(packed.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    const std::vector<uint8_t> member = Base64Decode(packed);
    // A 10-byte header and an 8-byte trailer are the least a member can have; stopping here also
    // keeps the indexing below in range.
    ASSERT_GE(member.size(), 18u);
    EXPECT_EQ(member[0], 0x1f);
    EXPECT_EQ(member[1], 0x8b);
    EXPECT_EQ(member[2], 8);  // deflate
    // The trailer holds the length of the text, so it was written.
    const size_t n = member.size();
    // The length is little-endian and counts bytes, not characters. The top byte is widened to
    // unsigned first, because a byte promoted to int could reach the sign bit when shifted by 24.
    const uint32_t size = member[n - 4] | member[n - 3] << 8 | member[n - 2] << 16 | uint32_t{member[n - 1]} << 24;
    EXPECT_EQ(size, text.size());
    EXPECT_EQ(CompressString::GetDatasetByString(packed, kAmple), text);
    EXPECT_EQ(CompressString::GZipDecompressString(CompressString::GZipCompressString(text), kAmple), text);
  }
}

TEST(CompressStringTest, ReadsMembersFromOtherGzipWriters) {
  const OtherWriter writers[] = {
      {"stored, time stamp, FAT", 0, Z_DEFAULT_STRATEGY, 1700000000, 0, nullptr, nullptr, false, false},
      {"fastest, NTFS", 1, Z_DEFAULT_STRATEGY, 42, 11, nullptr, nullptr, false, false},
      {"best, name and comment", 9, Z_DEFAULT_STRATEGY, 0, 3, "level.txt", "made elsewhere", false, false},
      {"Huffman only, extra field, header CRC", 6, Z_HUFFMAN_ONLY, 99, 255, "a", nullptr, true, true},
      {"fixed codes", 6, Z_FIXED, 1, 7, nullptr, "c", false, true},
  };
  for (const OtherWriter& w : writers) {
    SCOPED_TRACE(w.name);
    const std::string packed = Base64Encode(GzipWith(w, kGrid));
    EXPECT_EQ(CompressString::GetDatasetByString(packed, kAmple), kGrid);
  }
}

TEST(CompressStringTest, ReadsConsecutiveMembersAsOneText) {
  std::vector<uint8_t> both = CompressString::Compress(Bytes("first,"));
  // This member has its own file name field, so the reader must parse a full header again after
  // the first trailer.
  const std::vector<uint8_t> second = GzipWith({"", 9, Z_DEFAULT_STRATEGY, 5, 3, "b", nullptr, false, false}, "second");
  both.insert(both.end(), second.begin(), second.end());
  EXPECT_EQ(Text(CompressString::Decompress(both, kAmple)), "first,second");
}

TEST(CompressStringTest, DecompressesInChunksPastOneKilobyte) {
  std::string big;
  // 7 and 26 share no factor, so the letters run a, h, o, v, c and on through all 26 before
  // repeating.
  for (int i = 0; i < 20000; ++i) big += static_cast<char>('a' + i * 7 % 26);
  EXPECT_EQ(Text(CompressString::Decompress(CompressString::Compress(Bytes(big)), kAmple)), big);
}

TEST(CompressStringTest, RefusesWhatIsNotALevelString) {
  const std::vector<uint8_t> good = CompressString::Compress(Bytes(kGrid));
  std::vector<uint8_t> badCrc = good;
  // The trailer is four checksum bytes, then four length bytes. The sixth byte from the end is in
  // the checksum, so the deflate data and the length stay intact.
  badCrc[badCrc.size() - 6] ^= 0xff;
  // Drops the length and the last checksum byte; the deflate data is still complete, so only the
  // trailer check can notice.
  std::vector<uint8_t> truncated(good.begin(), good.end() - 5);
  std::vector<uint8_t> trailing = good;
  trailing.insert(trailing.end(), {'j', 'u', 'n', 'k'});
  std::vector<uint8_t> zlibWrapped(compressBound(static_cast<uLong>(kGrid.size())));
  // Holds the buffer size going into compress and the bytes written coming out, hence the resize
  // afterwards.
  uLongf zlibSize = static_cast<uLongf>(zlibWrapped.size());
  ASSERT_EQ(compress(zlibWrapped.data(), &zlibSize, reinterpret_cast<const Bytef*>(kGrid.data()),
                     static_cast<uLong>(kGrid.size())),
            Z_OK);
  zlibWrapped.resize(zlibSize);

  struct Case {
    const char* name;
    std::string packed;
    const char* fragment;
  };
  // Each fragment is only part of the message. Blank text is an error although the empty text is
  // valid, so the two must not be treated alike.
  const Case cases[] = {
      {"not Base64", "H4sI!AAA", "not Base64: character '!' at 4"},
      {"length", "H4sIAAA", "not a multiple of four"},
      {"padding inside", "H4==AAAA", "data after '='"},
      {"padding first", "H===", "misplaced '='"},
      {"plain text", Base64Encode(Bytes("10,10,10,")), "not a gzip member"},
      {"zlib instead of gzip", Base64Encode(zlibWrapped), "not a gzip member"},
      {"broken checksum", Base64Encode(badCrc), "not a gzip member"},
      {"cut short", Base64Encode(truncated), "ends before the member does"},
      {"junk after the member", Base64Encode(trailing), "data after gzip member 1"},
      {"blank only", "  ", "no data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      CompressString::GetDatasetByString(c.packed, kAmple);
      ADD_FAILURE() << "read";
    } catch (const LevelFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}

TEST(CompressStringTest, LimitsTheUnpackedSize) {
  const std::string packed = CompressString::GetStringByDataset(std::string(100000, '0'));
  // The limit is inclusive: exactly 100000 bytes pass and one byte less of room throws.
  EXPECT_EQ(CompressString::GetDatasetByString(packed, 100000).size(), 100000u);
  EXPECT_THROW(CompressString::GetDatasetByString(packed, 99999), LevelFormatError);
  EXPECT_THROW(CompressString::GetDatasetByString(packed, 0), LevelFormatError);

  // Across members too: each member alone fits, together they do not.
  std::vector<uint8_t> two = CompressString::Compress(Bytes(std::string(600, 'a')));
  // A separate copy is needed because a vector must not be given its own range to insert.
  const std::vector<uint8_t> second = two;
  two.insert(two.end(), second.begin(), second.end());
  EXPECT_EQ(CompressString::Decompress(two, 1200).size(), 1200u);
  EXPECT_THROW(CompressString::Decompress(two, 1000), LevelFormatError);
}

TEST(CompressStringTest, TheLevelLimitHoldsTheLongestGridAndRefusesABomb) {
  // Every cell with the longest code the game writes.
  std::string longest;
  for (int y = 0; y < 16; ++y) {
    if (y > 0) longest += '\n';
    for (int x = 0; x < 16; ++x) longest += "173,";
  }
  // The longest grid is 16 * 16 * 4 plus 15 line feeds, 1039 bytes, well inside the 16384 allowed.
  EXPECT_EQ(CompressString::GetDatasetByString(CompressString::GetStringByDataset(longest), UnpackLimit::kLevelGrid),
            longest);

  // A few kilobytes that inflate to a megabyte of valid grid text.
  std::string wide;
  // 349525 entries of three characters give 1048575 bytes, about 64 times the level limit.
  for (int i = 0; i < (1 << 20) / 3; ++i) wide += "-1,";
  const std::string bomb = CompressString::GetStringByDataset(wide);
  ASSERT_LT(bomb.size(), 8000u);
  try {
    CompressString::GetDatasetByString(bomb, UnpackLimit::kLevelGrid);
    ADD_FAILURE() << "unpacked";
  } catch (const LevelFormatError& e) {
    EXPECT_STREQ(e.what(), "unpacked text is longer than 16384 bytes");
  }
}

TEST(CompressStringTest, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  // The literals are split so that a hex escape does not swallow the letter after it. The input
  // has a stray byte, a three-byte sequence cut after two, and an encoded surrogate; they become
  // one, two and three replacement characters, one per bad byte.
  const std::string packed = Base64Encode(CompressString::Compress(Bytes("a\xff" "b\xe4\xb8" "c\xed\xa0\x80")));
  EXPECT_EQ(CompressString::GetDatasetByString(packed, kAmple),
            "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD" "c\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(ToValidUtf8("关卡 \xF0\x9F\x8E\xAE"), "关卡 \xF0\x9F\x8E\xAE");
}

}  // namespace
}  // namespace leapgrid
