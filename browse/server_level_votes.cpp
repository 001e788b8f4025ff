/*
 * Formats a server level's texts, looks up the player's stored vote and tried levels, and starts a
 * level or sends a vote change. Lookups read GameDataManager's static data, while actions go
 * through the Instance pointers. Sending a vote doesn't touch likeDic here: the caller's onSuccess
 * is the place to store the new vote and redraw the faces.
 */
#include "browse/server_level_votes.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "app/shared/game_tools.h"
#include "data/game_data_manager.h"
#include "level/map_data.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "play/game_control.h"
#include "play/sim/map_generator.h"
#include "server/server_request.h"
#include "ui/panel_ports.h"
#include "ui/translated_tip.h"
#include "ui/ui_manager.h"

namespace leapgrid {

namespace {

void SetFace(Button* button, const std::string& sprite) {
  Image* face = button ? button->gameObject().GetComponent<Image>() : nullptr;
  if (face) face->SetSprite(sprite);
}

void Tip(const std::string& text) {
  if (UiManager* ui = UiManager::Instance) ui->ShowTips(text);
}

}  // namespace

void VoteFaces::Apply(Button* likeButton, Button* dislikeButton, int32_t vote) const {
  if (vote == 1) {
    SetFace(likeButton, like);
    SetFace(dislikeButton, dislike_Un);
  } else if (vote == -1) {
    SetFace(likeButton, like_Un);
    SetFace(dislikeButton, dislike);
  } else if (vote == 0) {
    SetFace(likeButton, like_Un);
    SetFace(dislikeButton, dislike_Un);
  }
}

std::string ServerLevelDetail(const MapData& level) {
  const PlayerData& player = GameDataManager::playerData;
  const std::string id = level.levelId.value_or("");
  // A level without a creator id never counts as the player's own. For an own level the name comes
  // from the player data, not from the name stored in the level.
  if (level.creatorId && level.creatorId == player.playerId) {
    return fmt::format("{}:{}({})\n{}:{}", GameTools::GetTranslation("作者"), player.playerName.value_or(""),
                       GameTools::GetTranslation("本人"), GameTools::GetTranslation("关卡Id"), id);
  }
  return fmt::format("{}:{}\n{}:{}", GameTools::GetTranslation("作者"), level.creator.value_or(""),
                     GameTools::GetTranslation("关卡Id"), id);
}

std::string ServerLevelStats(const MapData& level) {
  // 100.0 makes the division floating point: 1 pass in 3 plays shows 33%. A level never played
  // shows 0% instead of dividing by zero.
  const double rate = level.playCount > 0 ? 100.0 * level.passCount / level.playCount : 0.0;
  return fmt::format("{}:{} {}:{} {}:{:.0f}%", GameTools::GetTranslation("游玩次数"), level.playCount,
                     GameTools::GetTranslation("通关次数"), level.passCount, GameTools::GetTranslation("通关率"), rate);
}

void PlayServerLevel(const std::shared_ptr<MapData>& level, LevelType source, GameObject& panel) {
  GameControl* control = GameControl::Instance;
  MapGenerator* generator = MapGenerator::Instance;
  // Checked before anything changes, so the calling panel stays up when the level can't start.
  if (!level || !control || !generator) return;
  generator->findMapData = level;
  panel.SetActive(false);
  if (UiManager* ui = UiManager::Instance) ui->scenePanel->Show();
  control->levelType = source;
  // Comes last, when the generator has its level and levelType names the source.
  control->GameStart();
}

int32_t LevelIdNumber(const std::string& text) {
  int32_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  // The whole text must be the number: "12a", " 12", an empty text and a value too large for
  // int32_t all give 0.
  return error == std::errc() && end == text.data() + text.size() ? id : 0;
}

int32_t StoredVote(int32_t levelId) {
  // find() rather than [], so that asking about a level adds no entry to likeDic.
  const auto found = GameDataManager::likeDic.find(levelId);
  return found == GameDataManager::likeDic.end() ? 0 : found->second;
}

bool HasTried(int32_t levelId) {
  const auto& tried = GameDataManager::tryLevelIds;
  return std::find(tried.begin(), tried.end(), levelId) != tried.end();
}

void LevelLikeChange(const std::string& levelId, int32_t change, std::function<void()> onSuccess) {
  ServerRequest* server = ServerRequest::Instance;
  if (change == 0 || !server) return;
  // Only the sign picks the tips: going from dislike (-1) to like (1) sends 2 and reports a like.
  const bool like = change > 0;
  server->AddLike(levelId, change,
                  ServerHandlers{[like, onSuccess](const std::string&) {
                                   // Runs before the tip is built, and may be empty.
                                   if (onSuccess) onSuccess();
                                   std::string tip = GameTools::GetTranslation(like ? "点赞成功" : "点踩成功");
                                   // Looked up when the answer arrives, so the extra line depends
                                   // on the level source at that moment, not at the click.
                                   const GameControl* control = GameControl::Instance;
                                   if (control && control->levelType == LevelType::Rank) {
                                     tip += "\n" + GameTools::GetTranslation("排行榜将在一定时间后更新");
                                   }
                                   Tip(tip);
                                 },
                                 [](const std::string&) { ShowTranslatedTip(kNoDataTip); },
                                 [like](const std::string&) {
                                   ShowTranslatedTip(like ? "点赞失败" : "点踩失败");
                                 }},
                  true);
}

}  // namespace leapgrid
