// The own levels of the browser: their state on selection, new (with the
// slot limit and the ad that raises it), edit, delete and retitle.
#include <string>

#include "app/shared/game_tools.h"
#include "browse/choose_level_panel.h"
#include "data/game_data_manager.h"
#include "editor/creat_map_panel.h"
#include "level/map_data.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "play/game_control.h"
#include "ui/translated_tip.h"
#include "ui/ui_manager.h"

namespace leapgrid {

namespace {

std::vector<CreatorLevelData>& OwnLevels() { return GameDataManager::creatorLevelDataList; }

// A level counts as uploaded only when its record exists and holds a non-empty id. The delete
// guard, the state text and the comment button share this test, so they agree on which levels the
// server knows.
bool HasLevelId(const CreatorLevelData& own) {
  return own.mapData && own.mapData->levelId && !own.mapData->levelId->empty();
}

void SetInteractable(const Handle<Button>& handle, bool interactable) {
  if (Button* button = handle.Get()) button->SetInteractable(interactable);
}

// A translated state text; the table writes line breaks as backslash-n.
std::string StateText(const char* key) {
  std::string text = GameTools::GetTranslation(key);
  // This looks for the two characters backslash and n and puts one real newline in their place.
  // The search resumes just behind that newline, so several breaks in one text are all replaced.
  for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) text.replace(at, 2, "\n");
  return text;
}

// The index is set before the editor is activated, so that anything the editor runs on being shown
// already finds the right level.
void ShowEditor(int32_t levelIndex) {
  CreatMapPanel::creatorLevelIndex = levelIndex;
  if (UiManager* ui = UiManager::Instance) {
    if (GameObject* editor = ui->creatMapPanel.Get()) editor->SetActive(true);
  }
}

}  // namespace

bool ChooseLevelPanel::IsMapCompleted(const CreatorLevelData& creatorLevelData) {
  return creatorLevelData.isBirthPointReady && creatorLevelData.isWinPointReady;
}

// Here k counts through the whole own list, not the page. An index past the end is normal, as an
// empty list still has item 0 selected, and it leads to the cleared state below.
void ChooseLevelPanel::SelectCreatorLevel(int32_t k) {
  auto& list = OwnLevels();
  const bool inside = k >= 0 && k < static_cast<int32_t>(list.size());
  SetInteractable(editButton, inside);
  SetInteractable(uploadButton, inside);
  SetInteractable(deleteButton, inside);
  // An entry without map data can still be edited or deleted, so those two buttons keep their
  // state from above, while upload is switched off again.
  if (!inside || !list[static_cast<size_t>(k)].mapData) {
    curSelectedMapData = nullptr;
    SetInteractable(confirmButton, false);
    SetInteractable(uploadButton, false);
    if (Text* text = creatorLevelPassedText.Get()) text->SetText({});
    if (Text* text = creatorLevelLikeText.Get()) text->SetText({});
    SetInteractable(changeLevelTitleButton, false);
    SetInteractable(changeLevelTitlePanelButton, false);
    if (Button* comment = creatorCommentButton.Get()) comment->gameObject().SetActive(false);
    return;
  }
  const CreatorLevelData& own = list[static_cast<size_t>(k)];
  curSelectedMapData = own.mapData;
  if (Text* text = creatorLevelLikeText.Get()) {
    // With the flag set, a negative total is raised to zero, so -3 shows as 0; without it the
    // player sees -3.
    const int32_t shown = GameDataManager::overrideGameData.isShowDislikeCount ? std::max(own.mapData->totalLike, 0)
                                                                                : own.mapData->totalLike;
    text->SetText(std::to_string(shown));
  }
  const bool complete = IsMapCompleted(own);
  SetInteractable(confirmButton, complete);
  // Playing needs only both points on the map, since clearing the level is how isPassed gets set;
  // uploading needs that pass as well.
  SetInteractable(uploadButton, complete && own.isPassed);
  // The first condition that applies wins. A passed level with both a new title and a changed map
  // therefore shows the title state, and "未上传" appears only once isChangeName is false. The texts
  // are keys for StateText.
  const char* state = !complete          ? "未完成地图需包括角色和出口"
                      : !own.isPassed    ? "未通关通关一次后可以上传"
                      : own.isChangeName ? "标题未上传"
                      : (!HasLevelId(own) || own.isChanged) ? "未上传"
                                                            : "已上传";
  if (Text* text = creatorLevelPassedText.Get()) text->SetText(StateText(state));
  if (Button* comment = creatorCommentButton.Get()) comment->gameObject().SetActive(HasLevelId(own));
  SetInteractable(changeLevelTitleButton, true);
  SetInteractable(changeLevelTitlePanelButton, true);
}

void ChooseLevelPanel::OnCreatorNewButtonClick() {
  const auto count = static_cast<int32_t>(OwnLevels().size());
  // Either limit is enough, so the larger one decides. With a default of 10 and a lower player
  // limit, a tenth level is free and the eleventh brings the question.
  if (count < GameDataManager::overrideGameData.maxDefultCreatLevelCount ||
      count < GameDataManager::playerData.maxCreatLevelCount) {
    AddNewCreatorLevel();
    return;
  }
  UiManager* ui = UiManager::Instance;
  if (!ui) return;
  ObjectHandle self = gameObject().handle();
  // The answer may come after the panel is gone, so the handle is tested before this is used, and
  // again in the ad's callback. count is the size at the click: 10 levels raise the limit to 11,
  // and the reward then adds the level without passing through the limit test again.
  ui->ShowChoiceTips(GameTools::GetTranslation(kSlotLimitQuestion), {}, {}, false, [this, self, count] {
    if (!self.Get()) return;
    if (GameControl* control = GameControl::Instance) {
      control->PlayAds(
          [this, self] {
            if (self.Get()) AddNewCreatorLevel();
          },
          kCreatNewAd);
    }
    // The slot is granted at once, whether or not the ad completes.
    GameDataManager::playerData.maxCreatLevelCount = count + 1;
    GameDataManager::SavePlayerData();
  });
}

void ChooseLevelPanel::AddNewCreatorLevel() {
  // Growing the vector can move its entries, so no reference to an own level may be kept across
  // this call.
  OwnLevels().emplace_back();
  const auto index = static_cast<int32_t>(OwnLevels().size()) - 1;
  GameDataManager::SaveCreatorLevelData();
  gameObject().SetActive(false);
  ShowEditor(index);
  // With five own levels a page, index 9 becomes page 1, item 4. The browser is hidden by now, but
  // it keeps this position and comes back with the new level selected.
  SetSelectedIndex(index);
}

void ChooseLevelPanel::OnEditButtonClick() {
  const int32_t k = CreatorLevelIndex();
  if (k < 0 || k >= static_cast<int32_t>(OwnLevels().size())) return;
  gameObject().SetActive(false);
  ShowEditor(k);
}

void ChooseLevelPanel::OnDeleteLevelButtonClick() {
  const int32_t k = CreatorLevelIndex();
  if (k < 0 || k >= static_cast<int32_t>(OwnLevels().size())) return;
  UiManager* ui = UiManager::Instance;
  if (!ui) return;
  // An uploaded level is turned away before any question is asked; the player only gets the tip.
  if (HasLevelId(OwnLevels()[static_cast<size_t>(k)])) {
    ShowTranslatedTip(kUploadedNoDeleteTip);
    return;
  }
  ObjectHandle self = gameObject().handle();
  ui->ShowChoiceTips(GameTools::GetTranslation(kDeleteQuestion), {}, {}, false, [this, self, k] {
    if (!self.Get()) return;
    auto& list = OwnLevels();
    // The list may have become shorter while the question was open, so the upper bound is tested
    // again. k was already known not to be negative.
    if (k >= static_cast<int32_t>(list.size())) return;
    list.erase(list.begin() + k);
    GameDataManager::SaveCreatorLevelData();
    RefreshPanel();
    const int32_t perPage = std::max(1, ItemsPerPage());
    // page * perPage is the first index of the page. If six levels shrink to five while page 1
    // shows, 1 * 5 < 5 fails and the browser steps back to page 0. The max keeps page at 0 when
    // the last level of all goes.
    if (page * perPage < static_cast<int32_t>(list.size())) {
      OnItemUiClick(0);
    } else {
      page = std::max(0, page - 1);
      OnItemUiClick(0);
      RefreshPanel();
    }
  });
}

void ChooseLevelPanel::OnChangeLevelTitlePanelButtonClick() {
  const int32_t k = CreatorLevelIndex();
  if (k < 0 || k >= static_cast<int32_t>(OwnLevels().size()) || !OwnLevels()[static_cast<size_t>(k)].mapData) return;
  // The field is filled from the stored title at each opening, so text typed earlier but not
  // confirmed is dropped.
  if (InputField* input = levelTitleInput.Get()) input->SetText(OwnLevels()[static_cast<size_t>(k)].mapData->title);
  if (GameObject* panel = changeLevelTitlePanel.Get()) panel->SetActive(true);
}

void ChooseLevelPanel::OnChangeLevelTitleButtonClick() {
  const int32_t k = CreatorLevelIndex();
  InputField* input = levelTitleInput.Get();
  if (!input || k < 0 || k >= static_cast<int32_t>(OwnLevels().size())) return;
  CreatorLevelData& own = OwnLevels()[static_cast<size_t>(k)];
  if (!own.mapData) return;
  own.isChangeName = true;
  // The title is stored at full length; only the list shortens it for display. curSelectedMapData
  // shares this record and sees the new title too.
  own.mapData->title = input->text();
  GameDataManager::SaveCreatorLevelData();
  // Selecting the item again updates the state text, while RefreshPanel redraws the title in the
  // list.
  OnItemUiClick(selectedIndex);
  RefreshPanel();
  if (GameObject* panel = changeLevelTitlePanel.Get()) panel->SetActive(false);
}

}  // namespace leapgrid
