/*
 * Matches a text against the known command words and carries out the first that fits, changing the
 * saved player data, ad switches or own levels. Typed text passes through InputCommand, which
 * filters it, while RunCommand goes straight to NormalCommand; both end in Perform. Helpers report
 * trouble by throwing, and NormalCommand turns that into a log entry and false. Commands that
 * finish at once have their completion run by NormalCommand; the two that wait for an answer take
 * the callback with them.
 */
#include "app/console/command.h"

#include <charconv>
#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/shared/game_tools.h"
#include "build_settings.h"
#include "data/game_data_manager.h"
#include "level/map_data.h"
#include "level/net_level_data.h"
#include "platform/base/json_text.h"
#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/services/application.h"
#include "platform/ui/input_field.h"
#include "play/game_control.h"
#include "server/server_request.h"
#include "ui/backend_port.h"
#include "ui/ui_manager.h"

namespace leapgrid {
namespace {

using Callback = Command::Callback;

constexpr const char* kAddCoin = "/AddCoin_";
constexpr const char* kBlockBannerAds = "/BlockBannerAds_";
constexpr const char* kBlockRewardAds = "/BlockRewardAds_";
constexpr const char* kGetServerGameData = "/GetServerGameData_";
// The closing "_" keeps this word from matching "/ChangePlayerIdWithName_", where a "W" follows
// "Id". Without it the test for this word, which comes first, would catch both commands.
constexpr const char* kChangePlayerId = "/ChangePlayerId_";
constexpr const char* kChangePlayerIdWithName = "/ChangePlayerIdWithName_";
constexpr const char* kGetUploadLevels = "/GetUploadLevels";

std::string Trimmed(std::string_view text) {
  const size_t begin = text.find_first_not_of(" \t\r\n");
  // Blank text has to leave here: begin would be npos, and substr throws for a start past the end.
  if (begin == std::string_view::npos) return {};
  return std::string(text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1));
}

// The text with every occurrence of `word` taken out.
std::string Without(std::string text, std::string_view word) {
  // The search resumes at the same position because erase pulls the following text there. The word
  // must not be empty, or the loop would never end.
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) text.erase(at, word.size());
  return text;
}

// Reads the whole argument or throws, so a half-read number is never used. " 7 " gives 7 after
// trimming; "lots", an empty argument and "7x" throw, and so does 99999999999, which does not fit
// in 32 bits. A leading "+" is stepped over because from_chars does not accept one.
int32_t ReadCoinAmount(const std::string& argument) {
  const std::string text = Trimmed(argument);
  int32_t value = 0;
  const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
  const char* end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(begin, end, value);
  if (text.empty() || error != std::errc() || rest != end) {
    throw std::invalid_argument("not an integer coin amount: \"" + argument + "\"");
  }
  return value;
}

// Exact, case-sensitive and untrimmed: "True" gives nullopt, on which Perform returns false before
// touching the flag or the save.
std::optional<bool> ReadSwitch(const std::string& argument) {
  if (argument == "true") return true;
  if (argument == "false") return false;
  return std::nullopt;
}

// Throws instead of returning null, so a command run without a UI ends as a logged failure in
// NormalCommand.
UiManager& Ui() {
  if (!UiManager::Instance) throw std::runtime_error("no UI manager in the scene");
  return *UiManager::Instance;
}

// Both seams to the backend: no automatic cloud upload starts again this run.
void StopAutoUpload() {
  if (GameControl* control = GameControl::Instance) control->cloudManager->isStopAutoUpload = true;
  if (UiManager* ui = UiManager::Instance) ui->cloudManager->isStopAutoUpload = true;
}

// The tip after a change of identity: pausing, and its close quits the app.
void ShowQuitTip() {
  // The last argument makes this tip pause the game. The action captures nothing and looks the UI
  // up again, since it runs later, when the tip closes. Quit() only requests the end, so the pause
  // and the touch stop hold the game still until then.
  Ui().ShowTips(GameTools::GetTranslation("更改账号ID"), {}, [] {
    Application::Quit();
    GameTools::GamePause(Command::kQuitReason);
    if (UiManager* ui = UiManager::Instance) ui->StopTouch(Command::kQuitReason);
  }, true);
}

// The flag must be a field of GameDataManager::appData, because that is what gets saved.
void SetAdSwitch(bool& flag, bool value) {
  flag = value;
  GameDataManager::SaveAppData();
}

// Takes the level server's records of the player's levels into the own levels.
void StoreUploadedLevels(const std::string& payload) {
  // The whole list is parsed before any own level is touched, so a malformed payload throws with
  // the own levels unchanged.
  const auto levels = ParseJsonText(payload, "the player's levels").get<std::vector<NetLevelData>>();
  for (const NetLevelData& level : levels) {
    auto mapData = std::make_shared<MapData>();
    // Conversion comes first because it yields the levelId to search for; if it throws, no entry
    // has been added for this level.
    mapData->NetLevelDataToMapData(level);
    CreatorLevelData* own = nullptr;
    for (CreatorLevelData& candidate : GameDataManager::creatorLevelDataList) {
      if (candidate.mapData && candidate.mapData->levelId == mapData->levelId) {
        own = &candidate;
        break;
      }
    }
    // With own level "11" and server levels 11 and 12, the first replaces the map of the existing
    // entry and the second is appended. The pointer is used only within this pass, as a later
    // emplace_back may move the list's elements.
    if (!own) own = &GameDataManager::creatorLevelDataList.emplace_back();
    own->mapData = std::move(mapData);
    own->isPassed = true;
    own->isBirthPointReady = true;
    own->isWinPointReady = true;
  }
  GameDataManager::SaveCreatorLevelData();
}

// An error of the completion action is logged; the command itself was done.
void RunCompletion(const Callback& onCompleted) {
  // Calling an empty std::function would throw, and the completion is optional.
  if (!onCompleted) return;
  try {
    onCompleted();
  } catch (const std::exception& error) {
    log::Error(std::string("Command Error: ") + error.what());
  }
}

// True means only that the request was sent. The result shows later as a tip, and onCompleted runs
// solely after the levels were stored, not on "no data" or an error.
bool GetUploadLevels(Callback onCompleted) {
  ServerRequest* server = ServerRequest::Instance;
  if (!server) throw std::runtime_error("no level server client in the scene");
  const std::string playerId = GameDataManager::playerData.playerId.value_or("");
  ServerHandlers handlers;
  handlers.onData = [onCompleted = std::move(onCompleted)](const std::string& payload) {
    // The answer arrives after NormalCommand has returned, so its catch no longer covers this work
    // and the handler needs its own.
    try {
      StoreUploadedLevels(payload);
    } catch (const std::exception& error) {
      log::Error(std::string("GetUploadLevels: ") + error.what());
      Ui().ShowTips(GameTools::GetTranslation("获取关卡数据错误"));
      return;
    }
    Ui().ShowTips(GameTools::GetTranslation("获取关卡数据成功"));
    RunCompletion(onCompleted);
  };
  handlers.onNoData = [](const std::string&) { Ui().ShowTips(GameTools::GetTranslation("没有关卡数据")); };
  handlers.onError = [](const std::string&) { Ui().ShowTips(GameTools::GetTranslation("获取关卡数据错误")); };
  server->GetLevelsOfCreator(playerId, std::move(handlers), true);
  return true;
}

// Runs the command's effect; true when handled. Commands that complete at
// once leave onCompleted to the caller (`completesNow`).
bool Perform(const std::string& command, Callback& onCompleted, bool& completesNow) {
  completesNow = true;
  if (command.find(kAddCoin) != std::string::npos) {
    // The amount is read before anything else, so a bad one throws with the coins unchanged.
    const int32_t amount = ReadCoinAmount(Without(command, kAddCoin));
    if (!GameControl::Instance) throw std::runtime_error("no game control in the scene");
    GameControl::Instance->AddCoin(amount);
    Ui().ShowTips(GameTools::GetTranslation("金币") + "+" + std::to_string(amount));
    return true;
  }
  if (command.find(kBlockBannerAds) != std::string::npos) {
    const std::optional<bool> value = ReadSwitch(Without(command, kBlockBannerAds));
    if (!value) return false;
    SetAdSwitch(GameDataManager::appData.isBlockBannerAds, *value);
    return true;
  }
  if (command.find(kBlockRewardAds) != std::string::npos) {
    const std::optional<bool> value = ReadSwitch(Without(command, kBlockRewardAds));
    if (!value) return false;
    SetAdSwitch(GameDataManager::appData.isBlockRewardAds, *value);
    return true;
  }
  if (command.find(kGetServerGameData) != std::string::npos) {
    if (!GameControl::Instance) throw std::runtime_error("no game control in the scene");
    // Uploads stop before the copy is requested, or the old save could be uploaded over it while
    // the answer is on its way. The callback is moved into the request, so completesNow must be
    // false to keep NormalCommand from running it too.
    StopAutoUpload();
    completesNow = false;
    GameControl::Instance->cloudManager->GetServerGameData(Without(command, kGetServerGameData), std::move(onCompleted));
    return true;
  }
  if (command.find(kChangePlayerId) != std::string::npos) {
    GameDataManager::playerData.playerId = Without(command, kChangePlayerId);
    GameDataManager::SavePlayerData();
    StopAutoUpload();
    ShowQuitTip();
    return true;
  }
  if (command.find(kChangePlayerIdWithName) != std::string::npos) {
    const std::string argument = Without(command, kChangePlayerIdWithName);
    // Only the first "_" splits: "9f3e77_Player_9f3e" gives the id "9f3e77" and the name
    // "Player_9f3e". Without one, the command returns before any player data changes.
    const size_t split = argument.find('_');
    if (split == std::string::npos) {
      Ui().ShowTips("ChangePlayerIdWithName Error");
      return false;
    }
    // The name keeps any further "_": the game's own names look like "Player_4f0c".
    GameDataManager::playerData.playerId = argument.substr(0, split);
    GameDataManager::playerData.playerName = argument.substr(split + 1);
    GameDataManager::SavePlayerData();
    // Pauses under the quit reason already here, whereas "/ChangePlayerId_" adds that reason only
    // when its tip is closed.
    GameTools::GamePause(Command::kQuitReason);
    StopAutoUpload();
    ShowQuitTip();
    return true;
  }
  if (command.find(kGetUploadLevels) != std::string::npos) {
    completesNow = false;
    return GetUploadLevels(std::move(onCompleted));
  }
  return false;
}

}  // namespace

Command::Command() : acceptTyped(build::kDevelopmentConsole) {}

void Command::Start() {
  Watch(inputField);
  Watch(secondInputField);
}

void Command::Watch(const Handle<InputField>& field) {
  InputField* input = field.Get();
  if (!input) return;
  // The listener holds a handle, not a raw pointer, because the field may outlive this component;
  // the call then does nothing.
  Handle<Command> self(this);
  input->onEndEdit.Add([self](const std::string& text) {
    if (Command* command = self.Get()) command->InputCommand(text);
  });
}

void Command::InputCommand(const std::string& command) {
  if (!acceptTyped) return;
  const std::string text = Trimmed(command);
  // Stricter than Perform, which finds a word anywhere: typed "say /AddCoin_2" is ignored, though
  // NormalCommand would run it.
  if (!text.starts_with('/')) return;
  NormalCommand(text);
}

bool Command::NormalCommand(const std::string& command, Callback onCompleted) {
  bool handled = false;
  bool completesNow = true;
  try {
    handled = Perform(command, onCompleted, completesNow);
  } catch (const std::exception& error) {
    log::Error(std::string("Command Error: ") + error.what());
    return false;
  }
  // Outside the try block, since a failing completion must not turn a command that was carried out
  // into a failed one.
  if (handled && completesNow) RunCompletion(onCompleted);
  return handled;
}

}  // namespace leapgrid
