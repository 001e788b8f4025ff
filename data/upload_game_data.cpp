#include "data/upload_game_data.h"

#include <exception>
#include <stdexcept>

#include "data/game_data_manager.h"
#include "platform/base/json_text.h"

namespace leapgrid {

std::string DumpAsciiEscaped(const Json& json) {
  std::string dumped = json.dump(-1, ' ', true, Json::error_handler_t::replace);
  // The dump already escapes everything but the control characters that have
  // short forms (\b \f \n \r \t); those become \u00XX too. Backslashes only
  // occur inside strings, always as the start of an escape pair.
  std::string out;
  out.reserve(dumped.size());
  for (size_t i = 0; i < dumped.size(); ++i) {
    char c = dumped[i];
    if (c != '\\' || i + 1 >= dumped.size()) {
      out.push_back(c);
      continue;
    }
    char next = dumped[++i];
    switch (next) {
      case 'b': out += "\\u0008"; break;
      case 'f': out += "\\u000c"; break;
      case 'n': out += "\\u000a"; break;
      case 'r': out += "\\u000d"; break;
      case 't': out += "\\u0009"; break;
      default:
        out.push_back('\\');
        out.push_back(next);
    }
  }
  return out;
}

void UploadGameData::GetUploadGameData() {
  uploadTime = DateTime::Now();
  playerData = GameDataManager::playerData;
  gameDateTime = GameDataManager::gameDateTime;
  appData = GameDataManager::appData;
  defalutLevelDataDic = GameDataManager::defalutLevelDataDic;
  passedLevelIds = GameDataManager::passedLevelIds;
  unlockRecordIds = GameDataManager::unlockRecordIds;
  likeDic = GameDataManager::likeDic;
  favoriteLevels = GameDataManager::favoriteLevels;
  guide = GameDataManager::guide;
}

void UploadGameData::SaveToFile() const {
  EmailData mailInUse = GameDataManager::appData.emailData;
  // One write of the file: a crash on the way leaves the old save or the new
  // one, never a blank start.
  GameDataManager::ResetToFirstGame();

  GameDataManager::playerData = playerData;
  GameDataManager::gameDateTime = gameDateTime;
  GameDataManager::appData = appData;
  GameDataManager::appData.emailData = mailInUse;
  GameDataManager::passedLevelIds = passedLevelIds;
  GameDataManager::unlockRecordIds = unlockRecordIds;
  GameDataManager::favoriteLevels = favoriteLevels;
  GameDataManager::defalutLevelDataDic = defalutLevelDataDic;
  GameDataManager::likeDic = likeDic;
  GameDataManager::guide = guide;

  GameDataManager::SavePlayerData();
  GameDataManager::SaveGameDateTime();
  GameDataManager::SaveAppData();
  GameDataManager::SavePassedLevelId();
  GameDataManager::SaveUnlockRecordId();
  GameDataManager::SaveFavoriteLevels();
  GameDataManager::SaveDefaultLevelData();
  GameDataManager::SaveLikeDic();
  GameDataManager::SaveGuide();
  GameDataManager::SaveCacheToFile();
}

std::string UploadGameData::ToJson() const {
  Json json = *this;
  Json& player = json["playerData"];
  for (const char* counter : kPlayerCounterFields) player[counter] = Json{{"value", player[counter]}};
  // The mail password stays out of the backend's data.
  json["appData"]["emailData"]["password"] = "";
  return DumpAsciiEscaped(json);
}

UploadGameData UploadGameData::FromJson(std::string_view text) {
  const Json json = ParseJsonText<Json>(text, "cloud save package");
  try {
    return json.get<UploadGameData>();
  } catch (const std::invalid_argument&) {
    throw;
  } catch (const std::exception& error) {
    throw std::invalid_argument(std::string("cloud save package: ") + error.what());
  }
}

}  // namespace leapgrid
