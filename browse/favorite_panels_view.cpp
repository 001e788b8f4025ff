/*
 * Lays out the favourites panel and the add-to-favourites dialog and stores each widget in the
 * matching component. The favourites panel has two views stretched over the same box, the lists
 * and the levels of one list, and starts with the second switched off. Both builders add the
 * component first, because the favourites panel's slot counts and sprite are read from it, and
 * deactivate the root last. Object names matter as well as handles, since widgets are also looked
 * up by path.
 */
#include "browse/favorite_panels_view.h"

#include <string>

#include "browse/add_level_to_favorite_panel.h"
#include "browse/choose_favorite_panel.h"
#include "ui/text_input.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "ui/ui_builder.h"

namespace leapgrid {

namespace {

using namespace ui_build;

constexpr Vector2 kBoxSize{1000.0f, 1700.0f};
constexpr Vector2 kArrowSize{110.0f, 110.0f};
constexpr Vector2 kToolSize{150.0f, 110.0f};

}  // namespace

ChooseFavoritePanel& BuildChooseFavoritePanel(GameObject& canvas) {
  GameObject& root = Stretched(canvas, "ChooseFavoritePanel");
  GameObject& box = PageBox(root, kBoxSize);
  ChooseFavoritePanel& panel = root.AddComponent<ChooseFavoritePanel>();
  // Sits on the box and not in one of the two views, so it remains visible whichever of them is
  // active.
  panel.backButton = &ImageButton(box, "BackButton", {110.0f, 110.0f}, {-420.0f, 770.0f}, "Back");

  // The lists.
  GameObject& lists = Stretched(box, "DefaultPanel");
  // The view is kept as an object handle because the panel switches the whole object, not a single
  // widget.
  panel.defaultPanel = lists.handle();
  panel.favoriteTitle = &Label(lists, "FavoriteTitle", {640.0f, 110.0f}, {0.0f, 770.0f}, kTitleFont);
  // The loop count comes from the panel, so the number of widgets and the panel's paging share one
  // value.
  for (int32_t i = 0; i < panel.maxFavoriteButtonCount; ++i) {
    // Slots go down in steps of 180: slot 0 is at y 560, slot 1 at 380. At a height of 150 that
    // leaves gaps of 30.
    Button& button = ImageButton(lists, "Favorite" + std::to_string(i), {820.0f, 150.0f},
                                 {0.0f, 560.0f - 180.0f * static_cast<float>(i)}, panel.normalSprite);
    // Both labels are children of the button and have no handle in the panel, so they are found by
    // name, as in "Favorite0/Count".
    Label(button.gameObject(), "Title", {520.0f, 110.0f}, {-130.0f, 0.0f});
    Label(button.gameObject(), "Count", {240.0f, 110.0f}, {270.0f, 0.0f}, kSmallFont);
    // Pushed in loop order, so the index in the vector is the slot number in the name.
    panel.favoriteButtons.push_back(&button);
  }
  panel.favoriteLeftArrow = &ImageButton(lists, "FavoriteLeftArrow", kArrowSize, {-440.0f, 200.0f}, "ArrowLeft");
  panel.favoriteRightArrow = &ImageButton(lists, "FavoriteRightArrow", kArrowSize, {440.0f, 200.0f}, "ArrowRight");
  // The four buttons of this row share y -330 and have to fit the box's width of 1000: they run
  // from x -440 to 475.
  panel.favoriteEnterButton = &TextButton(lists, "FavoriteEnterButton", "进入", {280.0f, 120.0f}, {-300.0f, -330.0f});
  panel.favoriteDeleteButton = &TextButton(lists, "FavoriteDeleteButton", "删除", {280.0f, 120.0f}, {0.0f, -330.0f});
  panel.copyButton = &ImageButton(lists, "CopyButton", kToolSize, {230.0f, -330.0f}, "Copy");
  panel.pasteButton = &ImageButton(lists, "PasteButton", kToolSize, {400.0f, -330.0f}, "Paste");
  panel.favoriteTitleInput = &TextInput(lists, "FavoriteTitleInput", {600.0f, 120.0f}, {-140.0f, -480.0f}, "请输入收藏夹名称");
  panel.favoriteRenameConfirmButton =
      &TextButton(lists, "FavoriteRenameConfirmButton", "重命名", {260.0f, 120.0f}, {320.0f, -480.0f});
  panel.newFavoriteInput = &TextInput(lists, "NewFavoriteInput", {600.0f, 120.0f}, {-140.0f, -630.0f}, "请输入收藏夹名称");
  panel.creatNewFavoriteButton = &TextButton(lists, "CreatNewFavoriteButton", "新建", {260.0f, 120.0f}, {320.0f, -630.0f});

  // The opened list's levels.
  GameObject& levels = Stretched(box, "DetailPanel");
  panel.detailPanel = levels.handle();
  panel.levelTitle = &Label(levels, "LevelTitle", {640.0f, 110.0f}, {0.0f, 770.0f}, kTitleFont);
  for (int32_t i = 0; i < panel.maxLevelButtonCount; ++i) {
    // Four columns, filled row by row: slot 5 is column 1 of row 1, so x is -330 + 220 = -110 and
    // y is 560 - 170 = 390.
    const float x = -330.0f + 220.0f * static_cast<float>(i % 4);
    const float y = 560.0f - 170.0f * static_cast<float>(i / 4);
    Button& button = ImageButton(levels, "Level" + std::to_string(i), {200.0f, 150.0f}, {x, y}, panel.normalSprite);
    Label(button.gameObject(), "Id", {190.0f, 110.0f}, {}, kSmallFont);
    panel.levelButtons.push_back(&button);
  }
  panel.levelLeftArrow = &ImageButton(levels, "LevelLeftArrow", kArrowSize, {-440.0f, -130.0f}, "ArrowLeft");
  panel.levelRightArrow = &ImageButton(levels, "LevelRightArrow", kArrowSize, {440.0f, -130.0f}, "ArrowRight");
  panel.levelEnterButton = &TextButton(levels, "LevelEnterButton", "开始", {280.0f, 120.0f}, {-160.0f, -330.0f});
  panel.favoriteLevelDeleteButton =
      &TextButton(levels, "FavoriteLevelDeleteButton", "删除", {280.0f, 120.0f}, {160.0f, -330.0f});
  panel.favoriteLevelIdInput = &TextInput(levels, "FavoriteLevelIdInput", {600.0f, 120.0f}, {-140.0f, -480.0f}, "请输入关卡Id");
  // A whole number may still be zero or negative, so the field does not replace the panel's own
  // check of the id.
  panel.favoriteLevelIdInput->SetContentType(InputField::ContentType::IntegerNumber);
  panel.favoriteAddLevelConfirmButton =
      &TextButton(levels, "FavoriteAddLevelConfirmButton", "添加", {260.0f, 120.0f}, {320.0f, -480.0f});
  // Only the levels view is switched off by itself; when the root is shown, the lists view appears
  // first.
  levels.SetActive(false);
  root.SetActive(false);
  return panel;
}

AddLevelToFavoritePanel& BuildAddLevelToFavoritePanel(GameObject& canvas) {
  GameObject& root = Stretched(canvas, "AddLevelToFavoritePanel");
  GameObject& box = ModalBox(root, {900.0f, 800.0f});
  AddLevelToFavoritePanel& panel = root.AddComponent<AddLevelToFavoritePanel>();
  LocalizedLabel(box, "Title", "收藏", {600.0f, 110.0f}, {0.0f, 300.0f}, kTitleFont);
  panel.closeButton = &CornerCloseButton(box);
  GameObject& dropObject = Child(box, "DropDown", {560.0f, 120.0f}, {-120.0f, 130.0f});
  // The face is the dropdown's target graphic. The arrow drawn over it ignores raycasts, so a
  // press there still reaches the dropdown.
  Image& face = Picture(dropObject, "InputField");
  Dropdown& drop = dropObject.AddComponent<Dropdown>();
  drop.SetTargetGraphic(&face);
  // The caption spans x -250 to 190, which keeps it clear of the arrow starting at 202.
  drop.SetCaptionText(&Label(dropObject, "Label", {440.0f, 100.0f}, {-30.0f, 0.0f}));
  // The face says it opens a list; the list's items are as big as the face.
  Picture(Child(dropObject, "Arrow", {56.0f, 56.0f}, {230.0f, 0.0f}), "ArrowDown").SetRaycastTarget(false);
  drop.itemHeight = 110.0f;
  // The list's own background is transparent, so just the item sprites show.
  drop.listColor = Color::clear();
  drop.itemSprite = "InputField";
  drop.itemFontSize = kBodyFont;
  drop.itemTextColor = kTextColor;
  drop.checkSprite = "Tick";
  panel.dropDown = &drop;
  // Starts at x 190, 30 to the right of the dropdown's edge at 160; the row below repeats this
  // spacing.
  panel.chooseConfirmButton = &TextButton(box, "ChooseConfirmButton", "添加", {240.0f, 120.0f}, {310.0f, 130.0f});
  panel.newFavoriteInput = &TextInput(box, "NewFavoriteInput", {560.0f, 120.0f}, {-120.0f, -80.0f}, "请输入收藏夹名称");
  panel.addNewConfirmButton = &TextButton(box, "AddNewConfirmButton", "新建", {240.0f, 120.0f}, {310.0f, -80.0f});
  root.SetActive(false);
  return panel;
}

}  // namespace leapgrid
