// Level server request bodies as they arrive: form-escaped Base64 of gzip of
// JSON, unpacked layer by layer within the inflate bound, then read as every
// record an endpoint takes, with the texts and the level string checked as an
// upload is. The same readers also get the input as plain JSON, so the
// fuzzer reaches them without having to find valid gzip. Refusals are
// WireError (or a reader's own error); anything else escaping is a fault.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include <nlohmann/json.hpp>

#include "level/net_level_data.h"
#include "level/server_records.h"
#include "platform/base/json_text.h"
#include "services/common/text_rules.h"
#include "services/levels/level_limits.h"
#include "services/levels/level_verifier.h"
#include "services/levels/wire.h"

namespace {

using namespace leapgrid;
using namespace leapgrid::services;

template <class Record, class Check>
void ReadAs(const nlohmann::json& json, Check check) {
  if (!json.is_object()) return;
  Record record;
  try {
    record = json.get<Record>();
  } catch (const std::exception&) {
    return;  // refused as a bad field, as the server does
  }
  check(record);
}

void Text(const std::optional<std::string>& text, size_t most) {
  if (text) CheckText(*text, most);
}

void ReadRecords(const nlohmann::json& json) {
  ReadAs<NetLevelData>(json, [](const NetLevelData& level) {
    Text(level.Creator, levels::kMaxName);
    Text(level.Title, levels::kMaxTitle);
    if (level.CreatorId) IsPlayerId(*level.CreatorId);
    try {
      levels::CheckLevelStr(level.LevelStr);
    } catch (const levels::WireError&) {
    }
  });
  ReadAs<CommentItem>(json, [](const CommentItem& comment) {
    Text(comment.Player, levels::kMaxName);
    Text(comment.Content, levels::kMaxComment);
  });
  ReadAs<PlayerScore>(json, [](const PlayerScore& score) { Text(score.Player, levels::kMaxName); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    ReadRecords(levels::DecodeBody(text));
  } catch (const levels::WireError&) {
  }
  try {
    ReadRecords(ParseJsonText<nlohmann::json>(text, "fuzz input", 16));
  } catch (const JsonTextError&) {
  }
  return 0;
}
