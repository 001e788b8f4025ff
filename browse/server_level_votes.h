// What the level panels share about a server level: the detail text under
// the grid, the like and dislike faces, and sending a change of the player's
// vote with its tips.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "level/tile_type.h"

namespace leapgrid {

class Button;
class GameObject;
class MapData;

// The like and dislike button faces, chosen and not chosen.
struct VoteFaces {
  std::string like = "Like";
  std::string dislike = "Dislike";
  std::string like_Un = "LikeUn";
  std::string dislike_Un = "DislikeUn";

  // 1: like / dislike_Un; -1: like_Un / dislike; 0: both not chosen; any
  // other value leaves the faces as they are.
  void Apply(Button* likeButton, Button* dislikeButton, int32_t vote) const;
};

// "作者:<name>(本人)\n关卡Id:<id>" for the player's own level, else
// "作者:<creator>\n关卡Id:<id>" (translated).
std::string ServerLevelDetail(const MapData& level);
// "游玩次数:P 通关次数:C 通关率:R%" (translated): what the server counted.
std::string ServerLevelStats(const MapData& level);

// The player's vote on a level from likeDic (0 when none).
int32_t StoredVote(int32_t levelId);
// True when the player has played the level on this installation.
bool HasTried(int32_t levelId);

// Sends `change` (new vote minus old) for the level with the touch lock held;
// nothing for 0. Data: onSuccess, then "点赞成功"/"点踩成功" (with a second
// line "排行榜将在一定时间后更新" while the ranking is the source); no data:
// "没有数据"; error: "点赞失败"/"点踩失败".
void LevelLikeChange(const std::string& levelId, int32_t change, std::function<void()> onSuccess);

// Starts `level` as a level of `source` (Favorite, Collection) from `panel`,
// which hides while the level runs; the game returns to it afterwards.
void PlayServerLevel(const std::shared_ptr<MapData>& level, LevelType source, GameObject& panel);

// Parses a decimal level id; 0 when it is not one.
int32_t LevelIdNumber(const std::string& text);

}  // namespace leapgrid
