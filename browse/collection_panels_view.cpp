/*
 * Builds the collections panel's objects in code and stores each button and label in the panel's
 * fields as it is made. One box holds two pages in the same place, the list of collections and the
 * grid of levels, and only the list starts active. The recommendation dialog is a separate object
 * on the canvas that the panel reaches through a handle. Object names are part of the contract,
 * since children are found by path, and both roots are switched off once their parts are in place.
 */
#include "browse/collection_panels_view.h"

#include <string>

#include "browse/collect_level_panel.h"
#include "browse/collection_panel.h"
#include "ui/text_input.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "ui/ui_builder.h"

namespace leapgrid {

namespace {

using namespace ui_build;

constexpr Vector2 kBoxSize{1000.0f, 1700.0f};
constexpr Vector2 kArrowSize{110.0f, 110.0f};

// Puts a small picture on a level button, hidden until a level calls for it. It takes no raycasts,
// so a press on that corner still reaches the button underneath.
void Mark(Button& button, const char* name, const char* sprite, Vector2 position) {
  GameObject& mark = Child(button.gameObject(), name, {56.0f, 56.0f}, position);
  Picture(mark, sprite).SetRaycastTarget(false);
  mark.SetActive(false);
}

CollectLevelPanel& BuildCollectLevelPanel(GameObject& canvas) {
  GameObject& root = Stretched(canvas, "CollectLevelPanel");
  GameObject& box = ModalBox(root, {900.0f, 700.0f});
  // The component sits on the root, not on the box, so switching its object off hides the whole
  // dialog.
  CollectLevelPanel& dialog = root.AddComponent<CollectLevelPanel>();
  LocalizedLabel(box, "Title", "推荐关卡", {600.0f, 110.0f}, {0.0f, 250.0f}, kTitleFont);
  dialog.closeButton = &CornerCloseButton(box);
  dialog.inputField = &TextInput(box, "InputField", {760.0f, 260.0f}, {0.0f, 20.0f}, "请输入推荐内容");
  dialog.sendButton = &TextButton(box, "SendButton", "发送", {280.0f, 120.0f}, {0.0f, -230.0f});
  root.SetActive(false);
  return dialog;
}

}  // namespace

CollectionPanel& BuildCollectionPanel(GameObject& canvas) {
  GameObject& root = Stretched(canvas, "CollectionPanel");
  GameObject& box = PageBox(root, kBoxSize);
  // Added before the children are built because its own defaults steer the building: the button
  // counts, the normal sprite and the vote faces are read from it below.
  CollectionPanel& panel = root.AddComponent<CollectionPanel>();
  panel.backButton = &ImageButton(box, "BackButton", {110.0f, 110.0f}, {-420.0f, 770.0f}, "Back");

  GameObject& list = Stretched(box, "DefaultPanel");
  panel.defaultPanel = list.handle();
  panel.collectionTitle = &Label(list, "CollectionTitle", {640.0f, 110.0f}, {0.0f, 770.0f}, kTitleFont);
  // Rows are 260 apart and 220 tall, which leaves 40 between them: y is 500, 240 and -20. The
  // arrows below share y = 240 with the middle row.
  for (int32_t i = 0; i < panel.maxcollectionButtonCount; ++i) {
    Button& button = ImageButton(list, "Collection" + std::to_string(i), {820.0f, 220.0f},
                                 {0.0f, 500.0f - 260.0f * static_cast<float>(i)}, panel.normalSprite);
    Label(button.gameObject(), "Title", {560.0f, 150.0f}, {-110.0f, 0.0f});
    Label(button.gameObject(), "Count", {220.0f, 110.0f}, {290.0f, 0.0f}, kSmallFont);
    // A button's place in this vector is its index on the page, which CollectionDataIndex adds to
    // the page's offset, so the order must follow the rows.
    panel.collectionButtons.push_back(&button);
  }
  panel.collectionLeftArrow = &ImageButton(list, "CollectionLeftArrow", kArrowSize, {-440.0f, 240.0f}, "ArrowLeft");
  panel.collectionRightArrow = &ImageButton(list, "CollectionRightArrow", kArrowSize, {440.0f, 240.0f}, "ArrowRight");
  panel.collectionEnterButton = &TextButton(list, "CollectionEnterButton", "进入", {300.0f, 120.0f}, {0.0f, -330.0f});
  panel.recommendButton = &TextButton(list, "RecommendButton", "推荐关卡", {480.0f, 120.0f}, {0.0f, -520.0f});

  GameObject& levels = Stretched(box, "DetailPanel");
  panel.detailPanel = levels.handle();
  panel.levelTitle = &Label(levels, "LevelTitle", {640.0f, 110.0f}, {0.0f, 770.0f}, kTitleFont);
  // Fills rows of five from the left. Button 7 is column 2, row 1, so x = -320 + 320 = 0 and y =
  // 580 - 170 = 410. The 140 wide tiles stand 20 apart across and 30 down.
  for (int32_t i = 0; i < panel.maxLevelButtonCount; ++i) {
    const float x = -320.0f + 160.0f * static_cast<float>(i % 5);
    const float y = 580.0f - 170.0f * static_cast<float>(i / 5);
    Button& button = ImageButton(levels, "Level" + std::to_string(i), {140.0f, 140.0f}, {x, y}, panel.normalSprite);
    Label(button.gameObject(), "LevelIndex", {120.0f, 90.0f}, {});
    Mark(button, "Ok", "Tick", {45.0f, 45.0f});
    Mark(button, "Self", "Mark", {-45.0f, 45.0f});
    panel.levelButtons.push_back(&button);
  }
  panel.levelLeftArrow = &ImageButton(levels, "LevelLeftArrow", kArrowSize, {-440.0f, 240.0f}, "ArrowLeft");
  panel.levelRightArrow = &ImageButton(levels, "LevelRightArrow", kArrowSize, {440.0f, 240.0f}, "ArrowRight");
  // One label takes several lines: the maker, the level id and the play counts.
  Text& detail = Label(levels, "Creator", {820.0f, 200.0f}, {0.0f, -20.0f});
  detail.alignment = TextAnchor::MiddleLeft;
  panel.creator = &detail;
  // Both vote buttons start with the face for no vote cast.
  panel.likeButton = &ImageButton(levels, "LikeButton", {160.0f, 160.0f}, {-200.0f, -260.0f}, panel.faces.like_Un);
  panel.dislikeButton = &ImageButton(levels, "DislikeButton", {160.0f, 160.0f}, {0.0f, -260.0f}, panel.faces.dislike_Un);
  panel.levelEnterButton = &TextButton(levels, "LevelEnterButton", "开始", {260.0f, 140.0f}, {260.0f, -260.0f});
  // The list is the page that shows first, so the grid waits hidden.
  levels.SetActive(false);

  panel.collectLevelPanel = BuildCollectLevelPanel(canvas).gameObject().handle();
  root.SetActive(false);
  return panel;
}

}  // namespace leapgrid
