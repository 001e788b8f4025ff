/*
 * Checks encoding and decoding against known pairs, then the strict reading of malformed text.
 */
#include "platform/base/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace leapgrid {
namespace {

// Converts char by char, so '\xff' becomes 255 even where char is signed.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(Base64Test, KnownVectorsRoundTrip) {
  // Lengths 0 to 6 cover each possible remainder. The last entry gives its length because a plain
  // literal would end at the leading zero byte.
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"},
      {std::string("\0\xFF", 2), "AP8="},
  };
  for (const auto& [plain, encoded] : vectors) {
    SCOPED_TRACE(encoded);
    EXPECT_EQ(Base64Encode(Bytes(plain)), encoded);
    EXPECT_EQ(Base64Decode(encoded), Bytes(plain));
  }
}

TEST(Base64Test, WhiteSpaceIsSkippedAndMalformedTextRefused) {
  // Blanks are skipped before, between and after groups and do not count towards the multiple of
  // four.
  EXPECT_EQ(Base64Decode(" Zm9v\r\nYmFy\n"), Bytes("foobar"));
  // URL-safe alphabet, missing padding, misplaced padding, data after padding, stray character.
  for (const char* bad : {"Zm9v-mFy", "Zm9vYg", "Zm9", "Zm=v", "Z===", "Zg==Zg==", "Zm9*"}) {
    EXPECT_THROW(Base64Decode(bad), Base64Error) << bad;
  }
}

}  // namespace
}  // namespace leapgrid
