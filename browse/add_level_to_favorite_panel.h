// AddLevelToFavoritePanel: the in-level dialog that puts the level in play
// into a chosen favourite list or into a new one. The game is paused under
// "Favorite" while it is open; the lists are saved when it closes.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "ui/panel_ports.h"

namespace leapgrid {

class Button;
class Dropdown;
class InputField;

class AddLevelToFavoritePanel : public Component, public AddLevelToFavoritePanelPort {
 public:
  static constexpr const char* kPauseReason = "Favorite";
  static constexpr const char* kAddedTip = "已添加到收藏夹";

  Handle<Button> chooseConfirmButton;
  Handle<Button> addNewConfirmButton;
  Handle<Button> closeButton;
  // The lists' titles; its value is the chosen list.
  Handle<Dropdown> dropDown;
  Handle<InputField> newFavoriteInput;
  int32_t selectedIndex = 0;
  // The level to add; set by the opener.
  int32_t levelId = 0;
  bool hasStart = false;

  // AddLevelToFavoritePanelPort.
  void Show(int32_t levelId) override;

  void RefreshPanel();
  void OnChooseConfirmButtonClick();
  void OnAddNewConfirmButtonClick();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FirstShow();
};

}  // namespace leapgrid
