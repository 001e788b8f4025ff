// The player: id, name, role, coins, lives and play counters. Stored under
// "PlayerData".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/record_json.h"

namespace leapgrid {

struct PlayerData {
  // A random GUID as 32 lower-case hex digits; null until Init.
  std::optional<std::string> playerId;
  // "Player_" and the first four characters of playerId; null until Init.
  std::optional<std::string> playerName;
  // The role (skin) in use.
  int32_t spriteId = 0;
  // E-mail of the backend account, once the player has set one.
  std::optional<std::string> email;
  // Roles owned; role 0 from the start.
  std::vector<int32_t> roles{0};
  bool isCreator = false;
  int32_t coin = 0;
  int32_t health = 30;
  int32_t dieCount = 0;
  int32_t winCount = 0;
  int32_t tryLevelCount = 0;
  // Server ids of the own levels the player has uploaded.
  std::vector<int32_t> uploadLevels;
  int32_t uploadLevelCount = 0;
  // Own-level slots.
  int32_t maxCreatLevelCount = 10;

  // A fresh id and the default name; only the first-game initialisation calls it.
  void Init();

  bool operator==(const PlayerData&) const = default;
};

// Counters written as {"value": n} in the cloud package; the save file holds
// them as plain numbers. Reading accepts both forms.
inline constexpr const char* kPlayerCounterFields[] = {"coin", "health", "dieCount", "winCount", "tryLevelCount"};

void to_json(Json& json, const PlayerData& data);
void from_json(const Json& json, PlayerData& data);

// 32 lower-case hex digits of a random (version 4) GUID.
std::string NewGuidHex();

}  // namespace leapgrid
