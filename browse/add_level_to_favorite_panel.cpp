/*
 * Runs the dialog that files a level under a favourite list. Show stores the level and activates
 * the object; OnEnable then fills the dropdown and pauses the game, and OnDisable resumes it and
 * saves. The selected index is shared by the dropdown and the button handlers and points straight
 * into the favourite lists.
 */
#include "browse/add_level_to_favorite_panel.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/shared/game_tools.h"
#include "audio/sound_manager.h"
#include "browse/choose_favorite_panel.h"
#include "data/game_data_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/click_binding.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "ui/translated_tip.h"

namespace leapgrid {

namespace {

void PlayButtonSound() {
  if (SoundManager* sound = SoundManager::Instance) sound->PlayButtonSound();
}

}  // namespace

void AddLevelToFavoritePanel::Show(int32_t id) {
  // Stored before activation, because OnEnable runs as the object becomes active.
  levelId = id;
  gameObject().SetActive(true);
}

// Runs on the first enable only, guarded by hasStart; binding again would make one click fire
// twice.
void AddLevelToFavoritePanel::FirstShow() {
  BindClick(chooseConfirmButton, *this, &AddLevelToFavoritePanel::OnChooseConfirmButtonClick);
  BindClick(addNewConfirmButton, *this, &AddLevelToFavoritePanel::OnAddNewConfirmButtonClick);
  BindClick(closeButton, *this, [](AddLevelToFavoritePanel& p) { p.gameObject().SetActive(false); });
  if (Dropdown* list = dropDown.Get()) {
    BindEvent(list->onValueChanged, *this, [](AddLevelToFavoritePanel& p, int value) {
      p.selectedIndex = value;
      PlayButtonSound();
    });
  }
  ChooseFavoritePanel::EnsureDefaultList();
  RefreshPanel();
  hasStart = true;
}

void AddLevelToFavoritePanel::OnEnable() {
  selectedIndex = 0;
  // Set without notifying, so that opening the dialog does not play the click meant for a user's
  // choice.
  if (Dropdown* list = dropDown.Get()) list->SetValueWithoutNotify(0);
  if (hasStart) {
    RefreshPanel();
  } else {
    FirstShow();
  }
  GameTools::GamePause(kPauseReason);
}

void AddLevelToFavoritePanel::OnDisable() {
  GameTools::GameResume(kPauseReason);
  GameDataManager::SaveFavoriteLevels();
}

void AddLevelToFavoritePanel::RefreshPanel() {
  Dropdown* list = dropDown.Get();
  if (!list) return;
  std::vector<Dropdown::OptionData> options;
  // Options keep the order of the lists, so a dropdown value is also a list index. A list without
  // a title shows as an empty line.
  for (const FavoriteLevel& favorite : GameDataManager::favoriteLevels) {
    Dropdown::OptionData option;
    option.text = favorite.title.value_or("");
    options.push_back(std::move(option));
  }
  list->SetOptions(std::move(options));
  list->SetValueWithoutNotify(selectedIndex);
}

void AddLevelToFavoritePanel::OnChooseConfirmButtonClick() {
  auto& lists = GameDataManager::favoriteLevels;
  if (levelId > 0 && selectedIndex >= 0 && selectedIndex < static_cast<int32_t>(lists.size())) {
    auto& ids = lists[static_cast<size_t>(selectedIndex)].levelIds;
    // A level already in the list is not stored twice.
    if (std::find(ids.begin(), ids.end(), levelId) == ids.end()) ids.push_back(levelId);
  }
  // Closing comes before the tip: OnDisable lifts this dialog's pause, and the tip then sets its
  // own.
  gameObject().SetActive(false);
  // The tip keeps the game paused while it shows.
  ShowTranslatedTip(kAddedTip, {}, true);
  GameDataManager::SaveFavoriteLevels();
}

void AddLevelToFavoritePanel::OnAddNewConfirmButtonClick() {
  auto& lists = GameDataManager::favoriteLevels;
  std::string title = newFavoriteInput.Get() ? newFavoriteInput->text() : std::string();
  if (title.empty()) {
    // The number is the count before adding: with two lists present, the new one ends in _2, which
    // is also its index.
    title = fmt::format("{}_{}", GameTools::GetTranslation(ChooseFavoritePanel::kListTerm), lists.size());
  }
  FavoriteLevel list;
  list.title = std::move(title);
  lists.push_back(std::move(list));
  GameDataManager::SaveFavoriteLevels();
  // Selects the new list and leaves the dialog open; the level goes in only when the choice is
  // confirmed.
  selectedIndex = static_cast<int32_t>(lists.size()) - 1;
  RefreshPanel();
}

}  // namespace leapgrid
