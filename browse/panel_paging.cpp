/*
 * Stateless helpers for page arithmetic and for changing buttons and views. Those that take
 * handles or pointers skip an object that is gone or lacks the wanted child or component, so a
 * partly built panel can still be refreshed.
 */
#include "browse/panel_paging.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/ui_manager.h"

namespace leapgrid::panel_paging {

int32_t LastPage(size_t count, int32_t perPage) {
  // The cast comes before the subtraction, so a count of 0 gives -1 rather than a huge unsigned
  // number, and max lifts the result to 0. At 15 a page, 15 items give page 0 and 16 give page 1.
  // `perPage` must not be 0.
  return std::max<int32_t>(0, (static_cast<int32_t>(count) - 1) / perPage);
}

int32_t Step(int32_t page, int32_t step, int32_t lastPage) {
  const int32_t next = page + step;
  if (next < 0) return lastPage;
  // Also catches a page left beyond a list that has shrunk: the result is always within
  // 0..lastPage.
  if (next > lastPage) return 0;
  return next;
}

void ShowAt(Button* button, bool shown) {
  if (button) button->gameObject().transform().SetLocalScale(shown ? Vector3(1.0f, 1.0f, 1.0f) : Vector3());
}

void SetInteractable(const Handle<Button>& button, bool on) {
  if (Button* b = button.Get()) b->SetInteractable(on);
}

void SetChildText(Button* button, const char* child, const std::string& text) {
  if (!button) return;
  if (Transform* t = button->gameObject().transform().Find(child)) {
    if (Text* label = t->gameObject().GetComponent<Text>()) label->SetText(text);
  }
}

void SetChildActive(Button* button, const char* child, bool active) {
  if (!button) return;
  if (Transform* t = button->gameObject().transform().Find(child)) t->gameObject().SetActive(active);
}

void ShowDetailView(const ObjectHandle& listView, const ObjectHandle& detailView, bool detail) {
  if (GameObject* list = listView.Get()) list->SetActive(!detail);
  if (GameObject* levels = detailView.Get()) levels->SetActive(detail);
}

void BackToStartScreen(GameObject& panel) {
  panel.SetActive(false);
  if (UiManager* ui = UiManager::Instance) {
    if (GameObject* start = ui->startPanel.Get()) start->SetActive(true);
    if (GameObject* bar = ui->playerTopData.Get()) bar->SetActive(true);
  }
}

void SetFaces(const std::vector<Handle<Button>>& buttons, int32_t selected, const std::string& normalSprite,
              const std::string& selectedSprite) {
  for (size_t i = 0; i < buttons.size(); ++i) {
    Button* button = buttons[i].Get();
    Image* face = button ? button->gameObject().GetComponent<Image>() : nullptr;
    // An index that matches no button, such as -1, gives them all the normal face.
    if (face) face->SetSprite(static_cast<int32_t>(i) == selected ? selectedSprite : normalSprite);
  }
}

}  // namespace leapgrid::panel_paging
