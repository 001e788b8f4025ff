// LeaderboardPanel: the level server's two rankings, ten rows a page, with
// the player's own row below: players by levels cleared, creators by the
// likes their levels collected.
//
// Showing the panel always fetches the ranking shown (and the player's own
// row); switching to the other ranking fetches it only while its list is
// still empty. No-data and error answers leave the lists as they were; a
// ranking that cannot be had (no connection, a server error) says so in a
// tip while the panel is up, as the other online panels do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "level/server_records.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace leapgrid {

class Button;
class Text;
class Transform;

enum class LeaderboardType : int32_t { PassedLevelCount = 0, CreatorLike = 1 };

class LeaderboardPanel : public Component {
 public:
  static constexpr const char* kRowPrefab = "LeaderboardItem";
  static constexpr const char* kPlayerTitle = "累计通关数量";
  static constexpr const char* kCreatorTitle = "累计获赞数量";
  // Names longer than this are cut with "..." so a row keeps to its line
  // (the level server takes names of up to 32 characters).
  static constexpr size_t kNameShownCharacters = 12;

  // Rows per page.
  int32_t itemCount = 10;
  // Each row has the texts "Index", "Name" and "Count".
  std::vector<ObjectHandle> items;
  ObjectHandle selfItem;
  std::vector<PlayerScore> playerScoreList;
  std::vector<CreatorScore> creatorScoreList;
  std::optional<PlayerScore> selfPlayerScore;
  std::optional<CreatorScore> selfCreatorScore;
  LeaderboardType leaderboardType = LeaderboardType::PassedLevelCount;
  int32_t page = 0;
  int32_t maxTypeValue = 1;
  bool hasInit = false;

  // Scene: where the rows go and the row template (a prefab name).
  Handle<Transform> listRoot;
  Handle<Transform> selfRoot;
  std::string rowPrefab = kRowPrefab;
  // Distance between the rows' centres, top row at the top of listRoot.
  float rowHeight = 110.0f;
  Handle<Button> leftArrow;
  Handle<Button> rightArrow;
  Handle<Button> leftTypeArrow;
  Handle<Button> rightTypeArrow;
  Handle<Button> closeButton;
  Handle<Text> rankTitle;
  Handle<Text> pageText;

  void RefreshPanel();
  // The last page of the ranking shown (0 for an empty list).
  int32_t LastPage() const;

  void OnLeftArrowClick();
  void OnRightArrowClick();
  void OnLeftTypeArrowClick();
  void OnRightTypeArrowClick();

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  void MakeRows();
  void Fetch(LeaderboardType type);
  bool ListEmpty(LeaderboardType type) const;
  size_t ListSize() const;
};

}  // namespace leapgrid
