// Small helpers the paged level panels share: pages that wrap, buttons
// reused across pages (scaled to 0 past the end so they keep their places),
// child texts and marks, the selected button's face.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/handle.h"

namespace leapgrid {

class Button;
class GameObject;

namespace panel_paging {

// The last page of `count` items at `perPage` a page; 0 for none.
int32_t LastPage(size_t count, int32_t perPage);
// One page on by `step` (+1 or -1), wrapping from the last to the first and back.
int32_t Step(int32_t page, int32_t step, int32_t lastPage);
// Scale 1 when shown, 0 when past the end of the list.
void ShowAt(Button* button, bool shown);
void SetInteractable(const Handle<Button>& button, bool on);
// The text of the child `child` of `button`.
void SetChildText(Button* button, const char* child, const std::string& text);
// Shows or hides the child object `child` of `button`.
void SetChildActive(Button* button, const char* child, bool active);
// Shows the list view or the detail view of a two-view panel.
void ShowDetailView(const ObjectHandle& listView, const ObjectHandle& detailView, bool detail);
// Hides `panel` and shows the start screen and its top bar again.
void BackToStartScreen(GameObject& panel);
// `selectedSprite` on button `selected`, `normalSprite` on the others.
void SetFaces(const std::vector<Handle<Button>>& buttons, int32_t selected, const std::string& normalSprite,
              const std::string& selectedSprite);

}  // namespace panel_paging
}  // namespace leapgrid
