/*
 * Turns clicks into changes of index and page, then has the derived panel redraw. Group state is
 * reached through the references in the GroupView from Groups(), so writing to that short-lived
 * view changes the panel's own fields. A page change stores the new page, calls RefreshPanel() and
 * then clicks button 0 in code, so the selection follows the redraw.
 */
#include "browse/list_detail_panel.h"

#include "browse/panel_paging.h"
#include "platform/ui/click_binding.h"

namespace leapgrid {

using namespace panel_paging;

void ListDetailPanel::Start() {
  GroupView groups = Groups();
  for (size_t i = 0; i < groups.buttons.size(); ++i) {
    // `i` is captured by value, so each button keeps its own position on the page; the lambda
    // doesn't hold `groups`, which ends with Start().
    BindClick(groups.buttons[i], *this, [i](ListDetailPanel& p) { p.OnGroupButtonClick(static_cast<int32_t>(i)); });
  }
  for (size_t i = 0; i < levelButtons.size(); ++i) {
    BindClick(levelButtons[i], *this, [i](ListDetailPanel& p) { p.OnLevelButtonClick(static_cast<int32_t>(i)); });
  }
  BindClick(groups.enterButton, *this, &ListDetailPanel::OnGroupEnterButtonClick);
  BindClick(levelEnterButton, *this, &ListDetailPanel::OnLevelEnterButtonClick);
  BindClick(groups.leftArrow, *this, [](ListDetailPanel& p) { p.OnGroupArrow(-1); });
  BindClick(groups.rightArrow, *this, [](ListDetailPanel& p) { p.OnGroupArrow(1); });
  BindClick(levelLeftArrow, *this, [](ListDetailPanel& p) { p.OnLevelArrow(-1); });
  BindClick(levelRightArrow, *this, [](ListDetailPanel& p) { p.OnLevelArrow(1); });
  BindClick(backButton, *this, &ListDetailPanel::OnBackButtonClick);
  WireOwnButtons();
}

bool ListDetailPanel::ViewingDetail() const {
  const GameObject* detail = detailPanel.Get();
  return detail && detail->activeSelf();
}

void ListDetailPanel::OnGroupEnterButtonClick() {
  // Switched first, so that RefreshPanel() already finds ViewingDetail() true.
  ShowDetailView(defaultPanel, detailPanel, true);
  levelIndex = levelPage = 0;
  RefreshPanel();
  OnLevelButtonClick(0);
}

void ListDetailPanel::OnGroupArrow(int32_t step) {
  GroupView groups = Groups();
  groups.page = Step(groups.page, step, LastPage(GroupCount(), groups.perPage));
  groups.index = 0;
  RefreshPanel();
  OnGroupButtonClick(0);
}

void ListDetailPanel::OnLevelArrow(int32_t step) {
  levelPage = Step(levelPage, step, LastPage(LevelCount(), maxLevelButtonCount));
  levelIndex = 0;
  RefreshPanel();
  OnLevelButtonClick(0);
}

void ListDetailPanel::OnBackButtonClick() {
  if (ViewingDetail()) {
    ShowDetailView(defaultPanel, detailPanel, false);
    RefreshPanel();
    // The group index and page were left alone while the levels were up, so the group that was
    // open is selected again.
    OnGroupButtonClick(Groups().index);
    return;
  }
  BackToStartScreen(gameObject());
}

int32_t ListDetailPanel::DrawPage(const std::vector<Handle<Button>>& buttons, int32_t page, int32_t perPage,
                                  size_t count, const Handle<Button>& leftArrow, const Handle<Button>& rightArrow,
                                  const std::function<void(Button& button, size_t position)>& fill) {
  const int32_t lastPage = LastPage(count, perPage);
  SetInteractable(leftArrow, lastPage > 0);
  SetInteractable(rightArrow, lastPage > 0);
  for (size_t i = 0; i < buttons.size(); ++i) {
    // With 32 items at 15 a page, page 2 starts at 30: buttons 0 and 1 get items 30 and 31, the
    // rest are scaled away.
    const size_t at = i + static_cast<size_t>(page * perPage);
    Button* button = buttons[i].Get();
    ShowAt(button, at < count);
    if (button && at < count) fill(*button, at);
  }
  return lastPage;
}

void ListDetailPanel::SelectButton(const std::vector<Handle<Button>>& buttons, int32_t& stored, int32_t index) const {
  stored = index;
  SetFaces(buttons, index, normalSprite, selectedSprite);
}

}  // namespace leapgrid
