#include "ui/coming_soon.h"

#include "app/shared/game_tools.h"
#include "platform/core/game_object.h"
#include "ui/translated_tip.h"
#include "ui/ui_manager.h"

namespace leapgrid {

void ShowComingSoon(std::function<void()> onClosed) {
  ShowTranslatedTip(kComingSoonTip, std::move(onClosed));
}

void ShowPanelOrComingSoon(const ObjectHandle& panel) {
  if (GameObject* object = panel.Get()) {
    object->SetActive(true);
  } else {
    ShowComingSoon();
  }
}

void ComingSoonCollectionPanel::Show() {
  // The manager and its start panel are looked up when the tip closes, so if either is gone by
  // then, closing does nothing more.
  ShowComingSoon([] {
    UiManager* ui = UiManager::Instance;
    if (GameObject* start = ui ? ui->startPanel.Get() : nullptr) start->SetActive(true);
  });
}

ComingSoonCollectionPanel& ComingSoonCollectionPanel::Shared() {
  static ComingSoonCollectionPanel panel;
  return panel;
}

void ComingSoonAddToFavoritePanel::Show(int32_t levelId) {
  (void)levelId;
  ShowComingSoon();
}

ComingSoonAddToFavoritePanel& ComingSoonAddToFavoritePanel::Shared() {
  static ComingSoonAddToFavoritePanel panel;
  return panel;
}

void ComingSoonCommentPanel::Show(const std::string& levelId) {
  (void)levelId;
  ShowComingSoon();
}

ComingSoonCommentPanel& ComingSoonCommentPanel::Shared() {
  static ComingSoonCommentPanel panel;
  return panel;
}

}  // namespace leapgrid
