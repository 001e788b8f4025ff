/*
 * Builds the level browser as a tree of objects under the canvas and hands its parts to
 * ChooseLevelPanel through the panel's fields. The item templates go into the engine's prefab
 * registry first; the browser with its grids, button groups and title dialog follows, and the find
 * panel comes last as a separate object on the canvas. Positions are fixed numbers, so the sizes
 * in one helper depend on those in another. The buttons made here are only stored in the panel,
 * except the title dialog's cancel button, which gets its click handler at once.
 */
#include "browse/choose_level_panel_builder.h"

#include <string>

#include "browse/choose_level_panel.h"
#include "browse/find_level_panel.h"
#include "browse/find_level_panel_view.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/prefab_registry.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_object.h"
#include "ui/ui_builder.h"

namespace leapgrid {

namespace {

using ui_build::Child;
using ui_build::ImageButton;
using ui_build::Label;
using ui_build::TextButton;

// An item size serves twice, for the template's root and for the cell of the grid that holds it.
// The two must stay equal: the grid sizes its children to the cell, while the parts inside keep
// fixed offsets.
constexpr Vector2 kNormalItem{180.0f, 180.0f};
constexpr Vector2 kRowItem{900.0f, 130.0f};
constexpr float kIcon = 140.0f;
constexpr Color kIndexBadge{0.02f, 0.03f, 0.08f, 0.78f};

Image& Mark(GameObject& parent, std::string name, std::string sprite, Vector2 size, Vector2 position) {
  Image& image = ui_build::Picture(Child(parent, std::move(name), size, position), std::move(sprite));
  image.SetRaycastTarget(false);
  return image;
}

// The item's face is its button; the children never catch the pointer.
void ItemFace(GameObject& root, Vector2 size) {
  root.AddComponent<RectTransform>().SetSizeDelta(size);
  Image& face = ui_build::Picture(root, "LevelItem");
  root.AddComponent<Button>().SetTargetGraphic(&face);
}

void BuildNormalItem(GameObject& root) {
  ItemFace(root, kNormalItem);
  Mark(root, "Picture", "", {150.0f, 150.0f}, {});
  // The number sits on a dark badge in the picture's top corner (mostly sky), where it hides
  // no start or floor and reads over any tiles.
  Mark(root, "LevelIndexBadge", "", {56.0f, 40.0f}, {-47.0f, 55.0f}).SetColor(kIndexBadge);
  // Badge and label share one rectangle, flush with the picture's upper left corner: the picture
  // reaches 75 from the centre, and -47 - 28 = -75, 55 + 20 = 75. Move the two together, and keep
  // the label second so that it lies in front.
  Label(root, "LevelIndex", {56.0f, 40.0f}, {-47.0f, 55.0f}, ui_build::kSmallFont);
  Mark(root, "Lock", "Lock", {70.0f, 70.0f}, {});
  Mark(root, "Ok", "Tick", {50.0f, 50.0f}, {60.0f, 60.0f});
}

// The row spans -450 to 450: picture up to -325, both texts from -300 to 120, then three marks 70
// apart. The first mark starts at 215, which is the limit for wider texts.
void BuildCreatorItem(GameObject& root) {
  ItemFace(root, kRowItem);
  Mark(root, "Picture", "", {110.0f, 110.0f}, {-380.0f, 0.0f});
  Text& title = Label(root, "Title", {420.0f, 60.0f}, {-90.0f, 22.0f});
  title.alignment = TextAnchor::MiddleLeft;
  Text& id = Label(root, "IdText", {420.0f, 44.0f}, {-90.0f, -34.0f}, ui_build::kSmallFont);
  id.alignment = TextAnchor::MiddleLeft;
  id.SetColor(ui_build::kHintColor);
  Mark(root, "Completed", "Mark", {50.0f, 50.0f}, {240.0f, 0.0f});
  Mark(root, "Uploaded", "Upload", {50.0f, 50.0f}, {310.0f, 0.0f});
  Mark(root, "Ok", "Tick", {50.0f, 50.0f}, {380.0f, 0.0f});
}

void BuildRankItem(GameObject& root) {
  ItemFace(root, kRowItem);
  Mark(root, "Picture", "", {110.0f, 110.0f}, {-380.0f, 0.0f});
  Label(root, "RankText", {120.0f, 80.0f}, {-240.0f, 0.0f}, ui_build::kTitleFont);
  // Ends at 75 + 235 = 310, short of the tick, which starts at 355.
  Text& name = Label(root, "CreatorText", {470.0f, 60.0f}, {75.0f, 0.0f});
  name.alignment = TextAnchor::MiddleLeft;
  Mark(root, "Ok", "Tick", {50.0f, 50.0f}, {380.0f, 0.0f});
}

void RegisterItemTemplates(PrefabRegistry& prefabs) {
  const std::pair<const char*, void (*)(GameObject&)> templates[] = {
      {ChooseLevelPanel::kLevelItemPrefab, BuildNormalItem},
      {ChooseLevelPanel::kCreatorLevelItemPrefab, BuildCreatorItem},
      {ChooseLevelPanel::kRankLevelItemPrefab, BuildRankItem},
  };
  for (const auto& [name, build] : templates) {
    // A name that is already registered is skipped, so building a second browser on the same
    // engine keeps the first templates.
    if (!prefabs.Contains(name)) prefabs.Register(name, build);
  }
}

// The size is not derived from cell, spacing and columns; the caller has to pass one that fits
// them.
Transform& GridRoot(GameObject& parent, const char* name, Vector2 size, Vector2 position, Vector2 cell, float spacing,
                    int columns) {
  GameObject& root = Child(parent, name, size, position);
  GridLayoutGroup& layout = root.AddComponent<GridLayoutGroup>();
  layout.cellSize = cell;
  layout.spacing = {spacing, spacing};
  layout.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  layout.constraintCount = columns;
  layout.childAlignment = TextAnchor::UpperCenter;
  return root.transform();
}

// The dialog is a child of the browser and so disappears with it. Confirming is left to the panel,
// which receives the input field and the button; only cancelling is handled here.
void BuildTitlePanel(GameObject& browser, ChooseLevelPanel& panel) {
  GameObject& titlePanel = ui_build::Stretched(browser, "ChangeLevelTitlePanel");
  GameObject& box = ui_build::ModalBox(titlePanel, {900.0f, 500.0f});
  ui_build::LocalizedLabel(box, "Heading", "修改标题", {800.0f, 80.0f}, {0.0f, 170.0f}, ui_build::kTitleFont);
  GameObject& inputObject = Child(box, "LevelTitleInput", {760.0f, 100.0f}, {0.0f, 30.0f});
  ui_build::Picture(inputObject, "InputField");
  InputField& input = inputObject.AddComponent<InputField>();
  Text& typed = Label(inputObject, "Text", {720.0f, 90.0f}, {});
  typed.alignment = TextAnchor::MiddleLeft;
  input.SetTextComponent(&typed);
  panel.levelTitleInput = &input;
  panel.changeLevelTitleButton = &TextButton(box, "ChangeLevelTitleButton", "确定", {300.0f, 110.0f}, {-170.0f, -160.0f});
  Button& close = TextButton(box, "CloseButton", "取消", {300.0f, 110.0f}, {170.0f, -160.0f});
  // The click handler outlives this call, so it holds a handle instead of the reference and does
  // nothing once the dialog object is gone.
  ObjectHandle handle = titlePanel.handle();
  close.onClick.Add([handle] {
    if (GameObject* o = handle.Get()) o->SetActive(false);
  });
  titlePanel.SetActive(false);
  panel.changeLevelTitlePanel = handle;
}

}  // namespace

// The canvas must already belong to a scene with an engine, because the prefab registry is reached
// through them. The returned panel is a component of the new browser object and is valid only as
// long as that object lives.
ChooseLevelPanel& BuildChooseLevelPanel(GameObject& canvas) {
  RegisterItemTemplates(canvas.scene().engine().prefabs());
  GameObject& browser = ui_build::Stretched(canvas, "ChooseLevelPanel");
  ui_build::Picture(browser, "ChooseLevelPanel");
  ChooseLevelPanel& panel = browser.AddComponent<ChooseLevelPanel>();

  panel.title = &Label(browser, "Title", {700.0f, 100.0f}, {0.0f, 760.0f}, ui_build::kTitleFont);
  panel.backButton = &ImageButton(browser, "BackButton", {120.0f, 120.0f}, {-460.0f, 760.0f}, "Back");

  // Five cells of 180 with four gaps of 20 make 980, and three rows make 580, so 15 items fill the
  // grid exactly.
  panel.levelItemRoot = &GridRoot(browser, "LevelItemRoot", {980.0f, 580.0f}, {0.0f, 330.0f}, kNormalItem, 20.0f,
                                  panel.normalLevelcol);
  // Five rows of 130 with four gaps of 15 make 710. The grid ends at 300 - 355 = -55, exactly
  // where the arrows begin (-110 + 55), so a sixth row would cover them.
  panel.creatorlevelItemRoot = &GridRoot(browser, "CreatorLevelItemRoot", {kRowItem.x, 710.0f}, {0.0f, 300.0f},
                                         kRowItem, 15.0f, panel.creatorLevelcol);
  panel.rankItemUiRoot =
      &GridRoot(browser, "RankItemRoot", {kRowItem.x, 710.0f}, {0.0f, 300.0f}, kRowItem, 15.0f, panel.rankLevelcol);
  panel.leftArrow = &ImageButton(browser, "LeftArrow", {kIcon, 110.0f}, {-300.0f, -110.0f}, "ArrowLeft");
  panel.rightArrow = &ImageButton(browser, "RightArrow", {kIcon, 110.0f}, {300.0f, -110.0f}, "ArrowRight");
  panel.confirmButton = &ImageButton(browser, "ConfirmButton", {360.0f, 140.0f}, {0.0f, -760.0f});

  GameObject& defaults = Child(browser, "DefaultMapRoot", {1080.0f, 200.0f}, {0.0f, -500.0f});
  panel.defaultMapRoot = defaults.handle();

  GameObject& detail = Child(browser, "NetLevelDetail", {1080.0f, 360.0f}, {0.0f, -330.0f});
  panel.netLevelDetail = detail.handle();
  panel.creator = &Label(detail, "CreatorText", {900.0f, 120.0f}, {0.0f, 80.0f});
  panel.likeButton = &ImageButton(detail, "LikeButton", {kIcon, kIcon}, {-200.0f, -90.0f}, panel.like_Un);
  panel.dislikeButton = &ImageButton(detail, "DislikeButton", {kIcon, kIcon}, {0.0f, -90.0f}, panel.dislike_Un);
  panel.commentButton = &ImageButton(detail, "CommentButton", {kIcon, kIcon}, {200.0f, -90.0f}, "Comment");

  // Starts where the detail block ends: -590 + 80 = -510 and -330 - 180 = -510. RankMapRoot takes
  // the same place, so the two groups overlap if both are shown.
  GameObject& net = Child(browser, "NetMapRoot", {1080.0f, 160.0f}, {0.0f, -590.0f});
  panel.netMapRoot = net.handle();
  panel.refreshRandomLevelButton = &ImageButton(net, "RefreshRandomLevelButton", {kIcon, kIcon}, {-300.0f, 0.0f}, "Refresh");
  panel.rankButton = &ImageButton(net, "RankButton", {kIcon, kIcon}, {0.0f, 0.0f}, "Rank");
  panel.findButton = &ImageButton(net, "FindButton", {kIcon, kIcon}, {300.0f, 0.0f}, "Search");

  GameObject& rank = Child(browser, "RankMapRoot", {1080.0f, 160.0f}, {0.0f, -590.0f});
  panel.rankMapRoot = rank.handle();
  panel.refreshRankButton = &ImageButton(rank, "RefreshRankButton", {kIcon, kIcon}, {-150.0f, 0.0f}, "Refresh");
  panel.rankCommentButton = &ImageButton(rank, "RankCommentButton", {kIcon, kIcon}, {150.0f, 0.0f}, "Comment");

  GameObject& own = Child(browser, "CreatorMapRoot", {1080.0f, 560.0f}, {0.0f, -420.0f});
  panel.creatorMapRoot = own.handle();
  panel.creatorLevelPassedText = &Label(own, "PassedText", {900.0f, 110.0f}, {0.0f, 190.0f});
  panel.creatorLevelLikeText = &Label(own, "LikeText", {300.0f, 60.0f}, {60.0f, 100.0f});
  Mark(own, "LikeIcon", "Like", {60.0f, 60.0f}, {-60.0f, 100.0f});
  const Vector2 wide{300.0f, 110.0f};
  panel.creatorNewButton = &TextButton(own, "CreatorNewButton", "新建", wide, {-330.0f, -10.0f});
  panel.editButton = &TextButton(own, "EditButton", "编辑", wide, {0.0f, -10.0f});
  panel.deleteButton = &TextButton(own, "DeleteButton", "删除", wide, {330.0f, -10.0f});
  panel.uploadButton = &TextButton(own, "UploadButton", "上传", wide, {-330.0f, -140.0f});
  panel.changeLevelTitlePanelButton = &TextButton(own, "ChangeLevelTitlePanelButton", "修改标题", wide, {0.0f, -140.0f});
  panel.creatorCommentButton = &ImageButton(own, "CreatorCommentButton", {kIcon, kIcon}, {330.0f, -140.0f}, "Comment");

  BuildTitlePanel(browser, panel);
  // Hides everything built so far. The find panel is a sibling on the canvas, so this switch does
  // not reach it.
  browser.SetActive(false);
  // Over the browser, on the canvas.
  panel.findLevelPanel = BuildFindLevelPanel(canvas, panel).gameObject().handle();
  return panel;
}

}  // namespace leapgrid
