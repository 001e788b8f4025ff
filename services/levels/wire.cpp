/*
 * Peels a request body layer by layer and packs answers the opposite way. DecodeBody runs
 * unescaping, Base64, gzip, UTF-8 and JSON in that order, and the first layer that fails decides
 * the error code. EncodeAnswer has no escaping step.
 */
#include "services/levels/wire.h"

#include <string_view>
#include <vector>

#include "level/compress_string.h"
#include "level/level_format_error.h"
#include "platform/base/base64.h"
#include "platform/base/utf8.h"

namespace leapgrid::services::levels {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string FormUnescape(std::string_view body) {
  std::string out;
  out.reserve(body.size());
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '%') {
      out += body[i];
      continue;
    }
    // Both digits must lie inside the body: "%2B" alone passes with 2 < 3, "%2" gives -1 and is
    // refused.
    const int high = i + 2 < body.size() ? HexDigit(body[i + 1]) : -1;
    const int low = i + 2 < body.size() ? HexDigit(body[i + 2]) : -1;
    if (high < 0 || low < 0) throw WireError(codes::kBadEncoding);
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

nlohmann::json DecodeBody(std::string_view body) {
  const std::string packed = FormUnescape(body);
  // An empty body counts as missing JSON, not as an encoding error.
  if (packed.empty()) throw WireError(codes::kBadJson);
  std::vector<uint8_t> gzip;
  try {
    gzip = Base64Decode(packed);
  } catch (const Base64Error&) {
    throw WireError(codes::kBadEncoding);
  }
  std::vector<uint8_t> bytes;
  try {
    bytes = CompressString::Decompress(gzip, kMaxInflatedBytes);
  } catch (const LevelFormatError& e) {
    // The inflater stops at the limit, so a bomb costs at most that much.
    const bool tooLarge = std::string_view(e.what()).find("longer than") != std::string_view::npos;
    // Both causes arrive as the same exception type and are told apart by the message, so this
    // depends on the inflater's wording "longer than".
    throw WireError(tooLarge ? codes::kInflatedTooLarge : codes::kBadGzip);
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!utf8::IsValid(text)) throw WireError(codes::kBadUtf8);
  // With exceptions off, a syntax error comes back as a discarded value. Any JSON value passes, so
  // callers still have to check for an object.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) throw WireError(codes::kBadJson);
  return json;
}

std::string EncodeAnswer(AnswerType type, std::string_view payload) {
  std::string envelope = std::to_string(static_cast<int>(type));
  envelope += payload;
  return CompressString::GetStringByDataset(envelope);
}

}  // namespace leapgrid::services::levels
