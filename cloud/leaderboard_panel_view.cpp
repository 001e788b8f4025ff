#include "cloud/leaderboard_panel_view.h"

#include "cloud/leaderboard_panel.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/prefab_registry.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_object.h"
#include "ui/ui_builder.h"

namespace leapgrid {

namespace {

using namespace ui_build;

constexpr Vector2 kBoxSize{960.0f, 1640.0f};
constexpr Vector2 kRowSize{860.0f, 100.0f};
// Between the rows' centres, and where the first row's slot begins.
constexpr float kRowStep = 108.0f;
constexpr float kListTop = 545.0f;

void BuildRow(GameObject& row) {
  auto& rect = row.AddComponent<RectTransform>();
  rect.SetSizeDelta(kRowSize);
  rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  Picture(row, "Panel").SetRaycastTarget(false);
  Label(row, "Index", {180.0f, 90.0f}, {-330.0f, 0.0f});
  // Twelve characters of any name fit the name's place on one line.
  Label(row, "Name", {520.0f, 90.0f}, {0.0f, 0.0f});
  Label(row, "Count", {140.0f, 90.0f}, {350.0f, 0.0f});
}

}  // namespace

LeaderboardPanel& BuildLeaderboardPanel(GameObject& canvas) {
  PrefabRegistry& prefabs = canvas.scene().engine().prefabs();
  if (!prefabs.Contains(LeaderboardPanel::kRowPrefab)) prefabs.Register(LeaderboardPanel::kRowPrefab, &BuildRow);

  GameObject& root = Stretched(canvas, "LeaderboardPanel");
  GameObject& box = ModalBox(root, kBoxSize);
  LeaderboardPanel& panel = root.AddComponent<LeaderboardPanel>();
  panel.closeButton = &CornerCloseButton(box);
  // The ranking's title and its arrows sit under the close button, the page's
  // arrows at the bottom edge; the rows and the own row fill what is between.
  panel.rankTitle = &Label(box, "RankTitle", {560.0f, 110.0f}, {0.0f, 620.0f}, kTitleFont);
  panel.leftTypeArrow = &ImageButton(box, "LeftTypeArrow", {110.0f, 110.0f}, {-360.0f, 620.0f}, "ArrowLeft");
  panel.rightTypeArrow = &ImageButton(box, "RightTypeArrow", {110.0f, 110.0f}, {360.0f, 620.0f}, "ArrowRight");
  panel.rowHeight = kRowStep;
  const float listHeight = kRowStep * static_cast<float>(panel.itemCount);
  GameObject& list = Child(box, "List", {kRowSize.x, listHeight}, {0.0f, kListTop - listHeight / 2.0f});
  panel.listRoot = &list.transform();
  GameObject& own = Child(box, "Self", {kRowSize.x, 110.0f}, {0.0f, -600.0f});
  panel.selfRoot = &own.transform();
  panel.leftArrow = &ImageButton(box, "LeftArrow", {110.0f, 110.0f}, {-260.0f, -730.0f}, "ArrowLeft");
  panel.pageText = &Label(box, "PageText", {300.0f, 100.0f}, {0.0f, -730.0f});
  panel.rightArrow = &ImageButton(box, "RightArrow", {110.0f, 110.0f}, {260.0f, -730.0f}, "ArrowRight");
  root.SetActive(false);
  return panel;
}

}  // namespace leapgrid
