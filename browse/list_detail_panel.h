// ListDetailPanel: the paging the favourites and the collections panels
// share. Each shows a list view of groups (favourite lists, collections), a
// page at a time, and a detail view with the levels of the opened group.
// Both views reuse their buttons on every page (scaled to 0 past the end),
// page with arrows that wrap and give the selected button its face; enter
// opens the detail view, back returns to the list view and from there to the
// start screen.
//
// The level view's fields have the same names in both panels and live here;
// each panel keeps its own names for the group side and lends them out as a
// GroupView.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/ui/button.h"

namespace leapgrid {

class Text;

class ListDetailPanel : public Component {
 public:
  int32_t maxLevelButtonCount = 15;
  int32_t levelIndex = 0;
  int32_t levelPage = 0;
  std::vector<Handle<Button>> levelButtons;
  ObjectHandle defaultPanel;
  ObjectHandle detailPanel;
  Handle<Text> levelTitle;
  std::string normalSprite = "Button";
  std::string selectedSprite = "ButtonSelected";
  Handle<Button> levelEnterButton;
  Handle<Button> levelLeftArrow;
  Handle<Button> levelRightArrow;
  // Back: from the levels to the groups, from there to the start screen.
  Handle<Button> backButton;

  int32_t LevelDataIndex() const { return levelIndex + levelPage * maxLevelButtonCount; }

  virtual void RefreshPanel() = 0;
  virtual void OnGroupButtonClick(int32_t index) = 0;
  virtual void OnLevelButtonClick(int32_t index) = 0;
  virtual void OnLevelEnterButtonClick() = 0;
  // Opens the detail view of the selected group at its first level.
  void OnGroupEnterButtonClick();
  // One page on by `step` (+1 or -1), wrapping; the first button of the page is selected.
  void OnGroupArrow(int32_t step);
  void OnLevelArrow(int32_t step);
  void OnBackButtonClick();

 protected:
  // The group side of a panel, by the names the panel gives it.
  struct GroupView {
    int32_t& index;
    int32_t& page;
    int32_t perPage;
    std::vector<Handle<Button>>& buttons;
    Handle<Button>& enterButton;
    Handle<Button>& leftArrow;
    Handle<Button>& rightArrow;
  };
  virtual GroupView Groups() = 0;
  virtual size_t GroupCount() const = 0;
  // The number of levels of the selected group.
  virtual size_t LevelCount() const = 0;
  // Wires what only this panel has, after the shared buttons.
  virtual void WireOwnButtons() {}

  // Wires the buttons of both views, the enter, arrow and back buttons.
  void Start() override;
  // The detail view is up (within the panel).
  bool ViewingDetail() const;
  // Draws one view's page: the arrows usable when there is more than one
  // page, each button shown and filled (`fill(button, position)`) or scaled
  // away past the end. Returns the last page.
  static int32_t DrawPage(const std::vector<Handle<Button>>& buttons, int32_t page, int32_t perPage, size_t count,
                          const Handle<Button>& leftArrow, const Handle<Button>& rightArrow,
                          const std::function<void(Button& button, size_t position)>& fill);
  // Stores `index` as a view's selected button and gives it the selected face.
  void SelectButton(const std::vector<Handle<Button>>& buttons, int32_t& stored, int32_t index) const;

  // The panel of `self` again, if it still exists when an answer or a dialog comes back.
  template <class Panel>
  static Panel* Again(const ObjectHandle& self) {
    GameObject* object = self.Get();
    return object ? object->GetComponent<Panel>() : nullptr;
  }
};

}  // namespace leapgrid
