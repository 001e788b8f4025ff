// CollectionPanel: the level server's themed collections of levels.
//
// A paged list of collections (three a page) and, for the opened one, a
// paged grid of its levels (fifteen a page) with the selected level's author
// and id, the vote buttons and play (as the `Collection` source). The whole
// list is fetched in one answer, at most once a minute while the app runs;
// a failed fetch leaves it empty and the next opening asks again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "browse/list_detail_panel.h"
#include "browse/server_level_votes.h"
#include "level/server_records.h"
#include "platform/base/date_time.h"
#include "platform/core/handle.h"
#include "ui/panel_ports.h"

namespace leapgrid {

class Button;
class Text;

class CollectionPanel : public ListDetailPanel, public CollectionPanelPort {
 public:
  static constexpr double kRefetchSeconds = 60.0;
  static constexpr const char* kTitleTerm = "关卡合集";

  int32_t maxcollectionButtonCount = 3;
  int32_t collectionIndex = 0;
  int32_t collectionPage = 0;
  std::vector<Collection> collections;
  DateTime lastGetDataTime;

  // Scene. A collection button has texts "Title" and "Count"; a level button
  // "LevelIndex" and the marks "Ok" (cleared) and "Self" (the player's own).
  std::vector<Handle<Button>> collectionButtons;
  Handle<Text> collectionTitle;
  Handle<Text> creator;
  VoteFaces faces;
  Handle<Button> collectionEnterButton;
  Handle<Button> collectionLeftArrow;
  Handle<Button> collectionRightArrow;
  Handle<Button> likeButton;
  Handle<Button> dislikeButton;
  // Opens the recommendation dialog.
  Handle<Button> recommendButton;
  ObjectHandle collectLevelPanel;

  int32_t CollectionDataIndex() const { return collectionIndex + collectionPage * maxcollectionButtonCount; }

  // CollectionPanelPort.
  void Show() override;
  bool IsActive() const override;
  void GetDatas() override;
  void RefreshSelectedLevelItemUI() override { OnLevelButtonClick(levelIndex); }

  // Fetches unconditionally, rebuilds `collections`, then runs onGetData.
  void GetCollections(std::function<void()> onGetData);
  void RefreshPanel() override;
  void OncollectionButtonClick(int32_t index);
  void OnGroupButtonClick(int32_t index) override { OncollectionButtonClick(index); }
  void OnLevelButtonClick(int32_t index) override;
  void OncollectionEnterButtonClick() { OnGroupEnterButtonClick(); }
  void OnLevelEnterButtonClick() override;
  void OnLikeButtonClick();
  void OnDisLikeButtonClick();

 protected:
  GroupView Groups() override;
  size_t GroupCount() const override { return collections.size(); }
  size_t LevelCount() const override;
  void WireOwnButtons() override;
  void OnEnable() override;

 private:
  const Collection* SelectedCollection() const;
  std::shared_ptr<MapData> SelectedLevel() const;
  void Vote(int32_t target);
  void AfterFetch();
};

}  // namespace leapgrid
