#include "cloud/cloud_save_package.h"

#include <stdexcept>

#include "app/shared/game_tools.h"
#include "level/compress_string.h"
#include "level/level_format_error.h"

namespace leapgrid::cloud_save {

std::string SlotKey(const DateTime& now) { return std::to_string(now.Day() % 3); }

std::map<std::string, std::string> UploadWrite(const std::string& slotKey, std::string packedCopy) {
  std::map<std::string, std::string> write;
  write[slotKey] = std::move(packedCopy);
  write[kLastKey] = slotKey;
  for (const char* key : kEmptiedKeys) write[key] = "";
  return write;
}

std::string PackCopy(const UploadGameData& package) { return CompressString::GetStringByDataset(package.ToJson()); }

UploadGameData UnpackCopy(std::string_view packedCopy) {
  std::string json;
  try {
    json = CompressString::GetDatasetByString(packedCopy, UnpackLimit::kCloudPackage);
  } catch (const LevelFormatError& error) {
    throw std::invalid_argument(std::string("cloud save copy: ") + error.what());
  }
  // The copy is JSON whose strings carry their own escapes; unescaping the
  // whole text first would break any text holding a quote, a backslash or a
  // line break. A copy that only reads once unescaped (a writer that escaped
  // the whole JSON once more) is still taken.
  try {
    return UploadGameData::FromJson(json);
  } catch (const std::invalid_argument&) {
    const std::string unescaped = GameTools::Unescape(json);
    if (unescaped == json) throw;
    return UploadGameData::FromJson(unescaped);
  }
}

LastCopy FindLastCopy(const std::map<std::string, std::string>& playerData) {
  LastCopy last;
  const auto named = playerData.find(kLastKey);
  if (named == playerData.end()) return last;
  last.slotKey = named->second;
  const auto copy = playerData.find(last.slotKey);
  if (copy == playerData.end()) {
    last.kind = LastCopy::Kind::Missing;
    return last;
  }
  last.kind = LastCopy::Kind::Found;
  last.packedCopy = copy->second;
  return last;
}

}  // namespace leapgrid::cloud_save
