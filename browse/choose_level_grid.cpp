// The browser's item grids: building them once, drawing the current page of
// the current source, paging and leaving.
#include <fmt/format.h>

#include <algorithm>

#include "app/shared/game_tools.h"
#include "browse/choose_level_panel.h"
#include "browse/level_picture.h"
#include "data/game_data_manager.h"
#include "level/map_data.h"
#include "platform/base/log.h"
#include "platform/base/utf8.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/click_binding.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/game_control.h"
#include "play/sim/map_generator.h"
#include "ui/ui_manager.h"

namespace leapgrid {

namespace {

void SetShown(const ObjectHandle& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}

// Returns null when the template has no child of that name. The helpers below then do nothing, so
// an item template may leave out a badge or a text.
GameObject* ChildOf(Button& item, const char* name) {
  Transform* child = item.transform().Find(name);
  return child ? &child->gameObject() : nullptr;
}

void ShowChild(Button& item, const char* name, bool shown) {
  if (GameObject* child = ChildOf(item, name)) child->SetActive(shown);
}

void SetChildText(Button& item, const char* name, const std::string& value) {
  GameObject* child = ChildOf(item, name);
  if (Text* text = child ? child->GetComponent<Text>() : nullptr) text->SetText(value);
}

bool Contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// An own level's title as the list shows it.
std::string ShownTitle(const std::string& title) {
  if (title.empty()) return "------";
  return utf8::Shortened(title, ChooseLevelPanel::kTitleShownCharacters);
}

}  // namespace

// Creates the item buttons of all three grids once; later redraws only refill them. A grid whose
// root is not set is skipped and its item list stays empty.
void ChooseLevelPanel::BuildGrids() {
  if (hasInit) return;
  struct Grid {
    // References to the panel's own members, so push_back on items fills the real button lists.
    Handle<Transform>& root;
    const std::string& prefab;
    int32_t cols;
    int32_t rows;
    std::vector<Handle<Button>>& items;
    bool keepLayout;
  };
  Grid grids[] = {
      {levelItemRoot, levelItemUiPrefab, normalLevelcol, normalLevelrow, normalItemButtonList, false},
      {creatorlevelItemRoot, creatorLevelItemUiPrefab, creatorLevelcol, creatorLevelrow, creatorItemButtonList, false},
      {rankItemUiRoot, rankLevelItemUiPrefab, rankLevelcol, rankLevelrow, rankItemButtonList, true},
  };
  for (Grid& grid : grids) {
    Transform* root = grid.root.Get();
    if (!root) continue;
    for (int32_t i = 0; i < grid.rows; ++i) {
      for (int32_t j = 0; j < grid.cols; ++j) {
        GameObject* object = scene().Instantiate(grid.prefab, root);
        Button* button = object ? object->GetComponent<Button>() : nullptr;
        if (!button) {
          log::Error(fmt::format("ChooseLevelPanel: the item template \"{}\" has no button", grid.prefab));
          continue;
        }
        // Numbers run row by row: with four columns, row 1 and column 2 give 2 + 1 * 4 = 6. The
        // click passes this place on the page, not the level's position in the whole source;
        // RefreshPanel adds the page offset when it fills the items.
        const int32_t index = j + i * grid.cols;
        object->SetName(fmt::format("Item_{}", index));
        grid.items.push_back(button);
        BindClick(button, *this, [index](ChooseLevelPanel& p) { p.OnItemUiClick(index); });
      }
    }
    // The items take their places now; the two switched-off layouts keep them
    // there while items past the end of a list are scaled away.
    if (auto* layout = root->gameObject().GetComponent<GridLayoutGroup>()) {
      // Must run before the layout is switched off, otherwise the items would never be placed.
      layout->SetLayout();
      if (!grid.keepLayout) layout->SetEnabled(false);
    }
  }
  hasInit = true;
}

// The grid items are not bound here; BuildGrids binds each one as it is created.
void ChooseLevelPanel::WireButtons() {
  BindClick(leftArrow, *this, &ChooseLevelPanel::OnLeftArrowClick);
  BindClick(rightArrow, *this, &ChooseLevelPanel::OnRightArrowClick);
  BindClick(confirmButton, *this, &ChooseLevelPanel::OnEnterButtonClick);
  BindClick(backButton, *this, &ChooseLevelPanel::OnBackButtonClick);
  BindClick(creatorNewButton, *this, &ChooseLevelPanel::OnCreatorNewButtonClick);
  BindClick(editButton, *this, &ChooseLevelPanel::OnEditButtonClick);
  BindClick(deleteButton, *this, &ChooseLevelPanel::OnDeleteLevelButtonClick);
  BindClick(changeLevelTitleButton, *this, &ChooseLevelPanel::OnChangeLevelTitleButtonClick);
  BindClick(changeLevelTitlePanelButton, *this, &ChooseLevelPanel::OnChangeLevelTitlePanelButtonClick);
  WireServerButtons();
}

// Default, Net and Find share the normal grid, so its buttons are refilled when the source changes
// between them.
const std::vector<Handle<Button>>& ChooseLevelPanel::CurrentItems() const {
  switch (CurrentLevelType()) {
    case LevelType::Creator:
      return creatorItemButtonList;
    case LevelType::Rank:
      return rankItemButtonList;
    default:
      return normalItemButtonList;
  }
}

void ChooseLevelPanel::RefreshPanel() {
  // While the panel is hidden nothing is updated, maxPage included, so the panel has to be active
  // before a refresh has any effect.
  if (!gameObject().activeInHierarchy()) return;
  const LevelType type = CurrentLevelType();
  const bool normal = type == LevelType::Default || type == LevelType::Net || type == LevelType::Find;
  const bool server = type == LevelType::Net || type == LevelType::Find;
  if (Transform* root = levelItemRoot.Get()) root->gameObject().SetActive(normal);
  if (Transform* root = creatorlevelItemRoot.Get()) root->gameObject().SetActive(type == LevelType::Creator);
  if (Transform* root = rankItemUiRoot.Get()) root->gameObject().SetActive(type == LevelType::Rank);
  SetShown(defaultMapRoot, type == LevelType::Default);
  SetShown(netMapRoot, server);
  // A found level has no random list to refresh: the button shows it is idle there.
  if (Button* refresh = refreshRandomLevelButton.Get()) refresh->SetInteractable(type != LevelType::Find);
  SetShown(creatorMapRoot, type == LevelType::Creator);
  SetShown(rankMapRoot, type == LevelType::Rank);
  SetShown(netLevelDetail, server || type == LevelType::Rank);

  // At least 1, because perPage is a divisor below and a grid with no rows or columns would give
  // 0.
  const int32_t perPage = std::max(1, ItemsPerPage());
  const int32_t count = LevelCount();
  // Last page counted from zero. With eight items a page, 16 levels give 15 / 8 = 1 and 17 give 16
  // / 8 = 2. An empty source with one item a page would give -1, which max raises to 0.
  maxPage = std::max(0, (count - 1) / perPage);

  if (Text* heading = title.Get()) {
    if (type == LevelType::Rank) {
      heading->SetText(fmt::format("{}({}) {}/{}", GameTools::GetTranslation("点赞排行"),
                                   GameTools::GetTranslation("周榜"), page + 1, maxPage + 1));
    } else {
      const char* name = type == LevelType::Default   ? "初始关卡"
                         : type == LevelType::Net     ? "随机关卡"
                         : type == LevelType::Creator ? "自制关卡"
                                                      : "查找关卡";
      heading->SetText(fmt::format("{} {}/{}", GameTools::GetTranslation(name), page + 1, maxPage + 1));
    }
  }

  const auto& items = CurrentItems();
  for (size_t j = 0; j < items.size(); ++j) {
    Button* item = items[j].Get();
    if (!item) continue;
    // Position in the whole source. With 20 levels, eight items and page 2, the items stand for 16
    // to 23; the first four are filled and the rest, from k = 20 on, are scaled away.
    const int32_t k = static_cast<int32_t>(j) + page * perPage;
    if (k >= count) {
      item->transform().SetLocalScale(Vector3());
      continue;
    }
    // Needed on every redraw, since the same item may have been scaled away on a shorter page.
    item->transform().SetLocalScale(Vector3::one());
    if (type == LevelType::Creator) {
      FillCreatorItem(*item, k);
    } else if (type == LevelType::Rank) {
      FillRankItem(*item, k);
    } else {
      FillNormalItem(*item, k);
    }
  }
  // Paging wraps around at both ends, so the arrows are switched together: both work with two or
  // more pages, neither with one.
  for (const Handle<Button>* arrow : {&leftArrow, &rightArrow}) {
    if (Button* button = arrow->Get()) button->SetInteractable(maxPage > 0);
  }
}

void ChooseLevelPanel::FillNormalItem(Button& item, int32_t k) {
  const LevelType type = CurrentLevelType();
  SetChildText(item, "LevelIndex", std::to_string(k + 1));
  LevelData record;
  // Starting value for entries without a saved record: locked for the default levels, open for the
  // others. A record found below replaces it whole, including this flag.
  record.isUnLock = type != LevelType::Default;
  const std::map<int32_t, LevelData>* table = type == LevelType::Default ? &GameDataManager::defalutLevelDataDic
                                              : type == LevelType::Net   ? &GameDataManager::netLevelDataDic
                                                                         : nullptr;
  // Found levels have no table, so they keep the starting record.
  if (table) {
    auto found = table->find(k);
    if (found != table->end()) record = found->second;
  }
  // A search shows a single level, so index 0 is asked for whatever k is.
  const std::shared_ptr<MapData> level = GetMapData(type == LevelType::Find ? 0 : k);
  // For server levels the passed mark comes from the ids the player has passed and overrides the
  // record. Until the level is loaded there is no id to look up, and the record's own value
  // stands.
  if (type != LevelType::Default && level) {
    record.isPassed = Contains(GameDataManager::passedLevelIds, LevelIdOrZero(level->levelId));
  }
  // The first level is never shown as locked, whatever its record says.
  ShowChild(item, "Lock", !(k == 0 || record.isUnLock));
  ShowChild(item, "Ok", record.isPassed);
  ShowPicture(item, level.get());
}

void ChooseLevelPanel::FillCreatorItem(Button& item, int32_t k) {
  // Not range-checked here: k must be a valid position in creatorLevelDataList. RefreshPanel
  // passes only k below LevelCount().
  const CreatorLevelData& own = GameDataManager::creatorLevelDataList[static_cast<size_t>(k)];
  ShowChild(item, "Ok", own.isPassed);
  ShowChild(item, "Uploaded", !own.isChanged);
  ShowChild(item, "Completed", IsMapCompleted(own));
  const MapData* level = own.mapData.get();
  SetChildText(item, "Title", ShownTitle(level ? level->title : std::string()));
  // A missing id and an empty one are both shown as "--".
  const std::string id = level && level->levelId && !level->levelId->empty() ? *level->levelId : "--";
  SetChildText(item, "IdText", "ID: " + id);
  ShowPicture(item, level);
}

void ChooseLevelPanel::FillRankItem(Button& item, int32_t k) {
  // The level may be null; the item then keeps its rank number but has no creator name, passed
  // mark or picture.
  const std::shared_ptr<MapData> level = GetMapData(k);
  SetChildText(item, "RankText", std::to_string(k + 1));
  SetChildText(item, "CreatorText", utf8::Shortened(level ? level->creator.value_or(std::string()) : std::string(),
                                                    kNameShownCharacters));
  ShowChild(item, "Ok", level && Contains(GameDataManager::passedLevelIds, LevelIdOrZero(level->levelId)));
  ShowPicture(item, level.get());
}

// Without a level or a sprite for it the picture object is hidden, so a reused item does not keep
// showing the previous level's picture.
void ChooseLevelPanel::ShowPicture(Button& item, const MapData* level) {
  GameObject* child = ChildOf(item, "Picture");
  Image* picture = child ? child->GetComponent<Image>() : nullptr;
  if (!picture) return;
  const std::string sprite = level ? LevelPictureSprite(engine().resources(), level->mapTileDatas) : std::string();
  picture->SetSprite(sprite);
  child->SetActive(!sprite.empty());
}

void ChooseLevelPanel::OnLeftArrowClick() {
  // Goes from the first page to the last. With a single page next equals page, and the return
  // leaves the current selection alone.
  const int32_t next = page == 0 ? maxPage : page - 1;
  if (next == page) return;
  page = next;
  RefreshPanel();
  OnItemUiClick(0);
}

void ChooseLevelPanel::OnRightArrowClick() {
  const int32_t next = page >= maxPage ? 0 : page + 1;
  if (next == page) return;
  // The page is set before the redraw, and the first item is selected only once the new page has
  // been drawn.
  page = next;
  RefreshPanel();
  OnItemUiClick(0);
}

void ChooseLevelPanel::OnBackButtonClick() {
  GameControl* control = GameControl::Instance;
  if (!control) return;
  // From the ranking or a search, back stays in this panel and returns to the random server
  // levels. From the other sources it closes the panel and brings back the start panel and the
  // player's top bar.
  if (control->levelType == LevelType::Rank || control->levelType == LevelType::Find) {
    ResetSelectedIndex();
    control->levelType = LevelType::Net;
    ResetSelectedIndex();
    Activate();
    return;
  }
  gameObject().SetActive(false);
  if (UiManager* ui = UiManager::Instance) {
    SetShown(ui->startPanel, true);
    SetShown(ui->playerTopData, true);
  }
  OnItemUiClick(0);
}

}  // namespace leapgrid
