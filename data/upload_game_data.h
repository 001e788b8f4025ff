// UploadGameData: the package in which the player's progress travels to and
// from the backend's per-player data.
//
// It carries the player, time stamps, app and ad bookkeeping, built-in level
// progress, passed and replay-unlocked levels, votes, favourites and tutorial
// flags. It does not carry the tuning values, own levels, the random list and
// its progress, tried levels or replay failures: applying a package resets
// those to their defaults.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/application_data.h"
#include "data/favorite_level.h"
#include "data/game_date_time.h"
#include "data/guide.h"
#include "data/level_data.h"
#include "data/player_data.h"
#include "platform/base/date_time.h"

namespace leapgrid {

struct UploadGameData {
  DateTime uploadTime;
  PlayerData playerData;
  GameDateTime gameDateTime;
  ApplicationData appData;
  std::map<int32_t, LevelData> defalutLevelDataDic;
  std::vector<int32_t> passedLevelIds;
  std::vector<int32_t> unlockRecordIds;
  std::map<int32_t, int32_t> likeDic;
  std::vector<FavoriteLevel> favoriteLevels;
  Guide guide;

  // Fills the package with copies of the store's current records and
  // uploadTime = the local time now.
  void GetUploadGameData();

  // Puts this package into the save store in place of the local progress and
  // flushes, writing the file once. The mail settings in use are kept.
  void SaveToFile() const;

  // The JSON text: fields in declaration order, the five player counters as
  // {"value": n}, every character outside printable ASCII as a \uXXXX escape
  // and the mail password empty.
  std::string ToJson() const;

  // Reads a package; missing fields keep their defaults. Throws
  // std::invalid_argument for text that is not JSON or a field of the wrong
  // shape, before anything is changed.
  static UploadGameData FromJson(std::string_view text);

  bool operator==(const UploadGameData&) const = default;
};

// JSON by field name, the form the save store uses for its records: counters as
// plain numbers and the mail password included. ToJson gives the form that
// leaves the device.
LEAPGRID_JSON_FIELDS(UploadGameData, "UploadGameData", uploadTime, playerData, gameDateTime, appData, defalutLevelDataDic,
                     passedLevelIds, unlockRecordIds, likeDic, favoriteLevels, guide)

// `json` dumped with every character outside space..'~' as \uXXXX (UTF-16
// surrogate pairs above U+FFFF); quotation mark and backslash as \" and \\.
std::string DumpAsciiEscaped(const Json& json);

}  // namespace leapgrid
