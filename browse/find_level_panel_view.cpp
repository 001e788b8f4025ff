/*
 * Builds the find dialog's box, input and buttons, links them to the FindLevelPanel on the root
 * and leaves it hidden.
 */
#include "browse/find_level_panel_view.h"

#include "browse/choose_level_panel.h"
#include "browse/find_level_panel.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "ui/text_input.h"
#include "ui/ui_builder.h"

namespace leapgrid {

FindLevelPanel& BuildFindLevelPanel(GameObject& canvas, ChooseLevelPanel& browser) {
  using namespace ui_build;
  GameObject& root = Stretched(canvas, "FindLevelPanel");
  GameObject& box = ModalBox(root, {900.0f, 600.0f});
  FindLevelPanel& panel = root.AddComponent<FindLevelPanel>();
  // The dialog reaches the browser only through this link; without it a found level is dropped.
  panel.chooseLevelPanel = &browser;
  LocalizedLabel(box, "Title", "查找关卡", {600.0f, 110.0f}, {0.0f, 200.0f}, kTitleFont);
  // No content type is set, so non-numeric text can be typed and is sent as it stands.
  panel.input = &TextInput(box, "Input", {700.0f, 120.0f}, {0.0f, 30.0f}, "请输入关卡Id");
  panel.findButton = &TextButton(box, "FindButton", "查找", {260.0f, 120.0f}, {-170.0f, -170.0f});
  panel.backButton = &TextButton(box, "BackButton", "返回", {260.0f, 120.0f}, {170.0f, -170.0f});
  root.SetActive(false);
  return panel;
}

}  // namespace leapgrid
