/*
 * Makes a new player's identity and converts the player record to and from JSON. Writing puts the
 * counters out as plain numbers; UploadGameData::ToJson wraps them afterwards for the cloud.
 * Reading goes through ReadCounter for the five counters, which takes either form, while the other
 * fields use the shared Read directly. Fields are assigned one after another, so a wrong type
 * found late throws with the earlier fields already replaced.
 */
#include "data/player_data.h"

#include <array>
#include <stdexcept>

#include "platform/base/secure_random.h"

namespace leapgrid {

std::string NewGuidHex() {
  std::array<unsigned char, 16> bytes{};
  SecureRandomBytes(bytes.data(), bytes.size());
  // The mask keeps the low half of the byte and forces the high half: 0xab becomes 0x4b, so the
  // 13th hex digit is 4.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  return LowerHex(bytes.data(), bytes.size());
}

void PlayerData::Init() {
  playerId = NewGuidHex();
  // Needs playerId set just before: an id starting 3f9a gives "Player_3f9a".
  playerName = "Player_" + playerId->substr(0, 4);
}

void to_json(Json& json, const PlayerData& data) {
  using json_fields::Write;
  json = Json::object();
  Write(json, "playerId", data.playerId);
  Write(json, "playerName", data.playerName);
  Write(json, "spriteId", data.spriteId);
  Write(json, "email", data.email);
  Write(json, "roles", data.roles);
  Write(json, "isCreator", data.isCreator);
  Write(json, "coin", data.coin);
  Write(json, "health", data.health);
  Write(json, "dieCount", data.dieCount);
  Write(json, "winCount", data.winCount);
  Write(json, "tryLevelCount", data.tryLevelCount);
  Write(json, "uploadLevels", data.uploadLevels);
  Write(json, "uploadLevelCount", data.uploadLevelCount);
  Write(json, "maxCreatLevelCount", data.maxCreatLevelCount);
}

namespace {

// An object without "value" leaves the field as it was, just like a missing key.
void ReadCounter(const Json& json, const char* key, int32_t& field) {
  auto it = json.find(key);
  if (it == json.end() || it->is_null()) return;
  if (it->is_object()) {
    json_fields::Read(*it, "value", field);
  } else {
    // A plain number follows the same rules as every other field: a
    // fraction, a value outside 32 bits or another type is refused.
    json_fields::Read(json, key, field);
  }
}

}  // namespace

void from_json(const Json& json, PlayerData& data) {
  using json_fields::Read;
  json_fields::RequireObject(json, "PlayerData");
  Read(json, "playerId", data.playerId);
  Read(json, "playerName", data.playerName);
  Read(json, "spriteId", data.spriteId);
  Read(json, "email", data.email);
  Read(json, "roles", data.roles);
  Read(json, "isCreator", data.isCreator);
  ReadCounter(json, "coin", data.coin);
  ReadCounter(json, "health", data.health);
  ReadCounter(json, "dieCount", data.dieCount);
  ReadCounter(json, "winCount", data.winCount);
  ReadCounter(json, "tryLevelCount", data.tryLevelCount);
  Read(json, "uploadLevels", data.uploadLevels);
  Read(json, "uploadLevelCount", data.uploadLevelCount);
  Read(json, "maxCreatLevelCount", data.maxCreatLevelCount);
}

}  // namespace leapgrid
