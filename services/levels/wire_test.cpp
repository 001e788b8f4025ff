/*
 * Checks the wire form from both ends: bodies built here go through DecodeBody, and answers from
 * EncodeAnswer are unpacked with CompressString. The helpers pack a body as a client would, and
 * the failure table breaks one layer at a time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/compress_string.h"
#include "platform/base/base64.h"
#include "services/levels/wire.h"

namespace leapgrid::services::levels {
namespace {

// Replaces just the three Base64 characters that have a meaning in a form; the rest of that
// alphabet passes as it is.
std::string Escape(std::string packed) {
  std::string out;
  for (const char c : packed) {
    if (c == '+') out += "%2b";
    else if (c == '/') out += "%2f";
    else if (c == '=') out += "%3d";
    else out += c;
  }
  return out;
}

std::string Pack(std::string_view text) { return Escape(CompressString::GetStringByDataset(text)); }

// Takes raw bytes so that a test can pack content that is not valid text.
std::string PackBytes(const std::vector<uint8_t>& bytes) {
  return Escape(Base64Encode(CompressString::Compress(bytes)));
}

TEST(Wire, ABodyIsUnpackedLayerByLayer) {
  const std::string json = R"({"Id":0,"Title":"汉字 + / ="})";
  EXPECT_EQ(DecodeBody(Pack(json)), nlohmann::json::parse(json));
  // Unescaped Base64 is read as well (a "+" stays a "+").
  EXPECT_EQ(DecodeBody(CompressString::GetStringByDataset(json)), nlohmann::json::parse(json));
  // Hexadecimal digits are accepted in either case, even mixed within one body.
  EXPECT_EQ(FormUnescape("a%2Bb%2fc%3D"), "a+b/c=");
}

TEST(Wire, EachBrokenLayerHasItsOwnError) {
  // One byte over the limit. The content is not valid JSON either, so the expected code also shows
  // that the size is judged first.
  const std::string bomb = PackBytes(std::vector<uint8_t>(kMaxInflatedBytes + 1, '['));
  // 0xC3 opens a two-byte sequence, and 0x28 cannot continue it.
  const std::vector<uint8_t> notUtf8{'"', 0xC3, 0x28, '"'};
  std::vector<uint8_t> cut = CompressString::Compress(std::vector<uint8_t>{'[', '1', ',', '2', ']'});
  // A gzip header takes 10 bytes and the trailer 8, so 12 bytes keep the header but never a whole
  // member.
  cut.resize(12);
  struct Case {
    const char* name;
    std::string body;
    const char* code;
  };
  const std::vector<Case> cases{
      {"empty", "", codes::kBadJson},
      {"a cut escape", Pack("[1]") + "%2", codes::kBadEncoding},
      {"an escape that is not hexadecimal", "%zz" + Pack("[1]"), codes::kBadEncoding},
      {"not Base64", "not*base64!", codes::kBadEncoding},
      {"Base64 of plain text", Escape(Base64Encode(std::vector<uint8_t>{'[', '1', ']'})), codes::kBadGzip},
      {"a cut gzip member", Escape(Base64Encode(cut)), codes::kBadGzip},
      {"inflates too far", bomb, codes::kInflatedTooLarge},
      {"not UTF-8", PackBytes(notUtf8), codes::kBadUtf8},
      {"not JSON", Pack("{\"Id\":"), codes::kBadJson},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      DecodeBody(c.body);
      // Reached only when DecodeBody returns; the trace above names the case that was let through.
      ADD_FAILURE() << "accepted";
    } catch (const WireError& e) {
      EXPECT_EQ(e.code(), c.code);
    }
  }
}

TEST(Wire, AnAnswerIsTheTypeDigitAndPayloadPacked) {
  // The digit is joined to the payload without a separator, so an answer with no payload is the
  // digit alone.
  EXPECT_EQ(CompressString::GetDatasetByString(EncodeAnswer(AnswerType::Success, "[]"), UnpackLimit::kServerMessage), "0[]");
  EXPECT_EQ(CompressString::GetDatasetByString(EncodeAnswer(AnswerType::NoData, ""), UnpackLimit::kServerMessage), "1");
  EXPECT_EQ(CompressString::GetDatasetByString(EncodeAnswer(AnswerType::Error, codes::kLevelStrRepeated), UnpackLimit::kServerMessage),
            "2LevelStr Repeated");
}

}  // namespace
}  // namespace leapgrid::services::levels
