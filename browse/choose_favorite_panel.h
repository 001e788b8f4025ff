// ChooseFavoritePanel: the player's favourite lists of server levels.
//
// A list view (five lists a page) and a level view of the opened list
// (sixteen ids a page). Lists are created, renamed, deleted (never the
// default list at position 0), filled by id (only ids the server knows),
// copied to and pasted from the clipboard as packed JSON, and a listed level
// is played as the `Favorite` source. Levels fetched once are kept in
// mapDataDic while the panel exists. Lists are saved after each change and
// whenever the panel is hidden.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browse/list_detail_panel.h"
#include "platform/core/handle.h"
#include "ui/panel_ports.h"

namespace leapgrid {

class Button;
class InputField;
class MapData;
class Text;
struct FavoriteLevel;

class ChooseFavoritePanel : public ListDetailPanel, public FavoritePanelPort {
 public:
  static constexpr const char* kDefaultListTerm = "默认收藏夹";
  static constexpr const char* kListTerm = "收藏夹";
  static constexpr const char* kCountTerm = "数量";
  static constexpr const char* kCopiedTip = "当前收藏夹已复制到剪切板";
  static constexpr const char* kEmptyClipboardTip = "剪切板没有数据";
  static constexpr const char* kPasteQuestion = "粘贴内容将覆盖当前收藏夹";
  static constexpr const char* kPasteErrorTip = "出现错误";
  static constexpr const char* kDeleteListQuestion = "确认删除收藏夹吗";
  static constexpr const char* kDeleteLevelQuestion = "确认删除关卡吗";

  int32_t maxFavoriteButtonCount = 5;
  int32_t favoriteIndex = 0;
  int32_t favoritePage = 0;
  // Level id -> the level fetched for it.
  std::map<int32_t, std::shared_ptr<MapData>> mapDataDic;

  // Scene. A list button has the texts "Title" and "Count", a level button "Id".
  std::vector<Handle<Button>> favoriteButtons;
  Handle<Text> favoriteTitle;
  Handle<InputField> favoriteTitleInput;
  Handle<InputField> favoriteLevelIdInput;
  Handle<InputField> newFavoriteInput;
  Handle<Button> favoriteEnterButton;
  Handle<Button> favoriteDeleteButton;
  Handle<Button> favoriteLevelDeleteButton;
  Handle<Button> favoriteRenameConfirmButton;
  Handle<Button> favoriteAddLevelConfirmButton;
  Handle<Button> copyButton;
  Handle<Button> pasteButton;
  Handle<Button> favoriteLeftArrow;
  Handle<Button> favoriteRightArrow;
  Handle<Button> creatNewFavoriteButton;

  ChooseFavoritePanel() { maxLevelButtonCount = 16; }

  int32_t FavoriteDataIndex() const { return favoriteIndex + favoritePage * maxFavoriteButtonCount; }

  // FavoritePanelPort.
  void Show() override;

  void RefreshPanel() override;
  void OnFavoriteButtonClick(int32_t index);
  void OnGroupButtonClick(int32_t index) override { OnFavoriteButtonClick(index); }
  void OnLevelButtonClick(int32_t index) override;
  void OnLevelEnterButtonClick() override;
  void OnCreatNewFavoriteButtonClick();
  void OnFavoriteRenameConfirmButtonClick();
  void OnFavoriteDeleteButtonClick();
  void OnFavoriteAddLevelConfirmButtonClick();
  void OnFavoriteLevelDeleteButtonClick();
  void OnCopyButtonClick();
  void OnPasteButtonClick();
  // Fetches every level of the selected list at once into mapDataDic.
  void GetMapDatas(std::function<void()> onGetData);

  // The clipboard form of a list's ids: JSON array, packed.
  static std::string ExportIds(const std::vector<int32_t>& ids);
  // Throws (LevelFormatError or a JSON error) when the text is not one.
  static std::vector<int32_t> ImportIds(const std::string& text);
  // Creates the default list when there is none and saves.
  static void EnsureDefaultList();

 protected:
  GroupView Groups() override;
  size_t GroupCount() const override;
  size_t LevelCount() const override;
  void WireOwnButtons() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The selected list in the save store, or null.
  FavoriteLevel* SelectedList() const;
  void StartLevel(const std::shared_ptr<MapData>& level);
};

}  // namespace leapgrid
