/*
 * Builds the object tree of the level editor under a canvas and fills in the handles its panel
 * works through. The picture rectangle taken from sceneImage is the base for the paint area, the
 * cover bands and both bars, so they move together. Presses on the paint area are forwarded to the
 * panel's PaintScene. Paint buttons are only described here, as a registered template that the
 * panel instantiates later. The camera needs its final view beforehand, because the grid lines are
 * computed from it once.
 */
#include "editor/creat_map_panel_builder.h"

#include <string>

#include "editor/creat_map_panel.h"
#include "level/tile_grid.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/prefab_registry.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/event_data.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_object.h"
#include "ui/ui_builder.h"

namespace leapgrid {

namespace {

constexpr float kToolButton = 110.0f;
// Distance between button centres; less the button size of 110 it leaves a gap of 10.
constexpr float kToolStep = 120.0f;
constexpr float kPaintButton = 110.0f;
constexpr int kPaintColumns = 9;
constexpr Color kGridLine{1.0f, 1.0f, 1.0f, 0.35f};
constexpr float kGridLineWidth = 2.0f;
constexpr Color kPreviewTint{1.0f, 1.0f, 1.0f, 0.55f};
// The bands are far larger than any screen, so they cover it whatever its shape.
constexpr float kBand = 4000.0f;
constexpr Color kBandColor{0.09f, 0.1f, 0.17f, 1.0f};

using ui_build::Child;
using ui_build::ImageButton;

// A picture that lets the pointer through (or catches it).
Image& Picture(GameObject& object, std::string sprite, bool catchesPointer) {
  Image& image = ui_build::Picture(object, std::move(sprite));
  image.SetRaycastTarget(catchesPointer);
  return image;
}

// The panel looks up "Icon", "Selected" and "Lock" by these names and skips a missing one
// silently, so a rename here must be repeated there.
void BuildPaintItem(GameObject& root) {
  auto& rect = root.AddComponent<RectTransform>();
  rect.SetSizeDelta({kPaintButton, kPaintButton});
  Image& face = Picture(root, "PaintButton", true);
  root.AddComponent<Button>().SetTargetGraphic(&face);
  // Icon and frame let the pointer through, so a press on them reaches the button face. The icon
  // is 86 units wide, which leaves a 12 unit rim.
  Picture(Child(root, "Icon", {kPaintButton - 24.0f, kPaintButton - 24.0f}), "", false);
  Picture(Child(root, "Selected", {kPaintButton, kPaintButton}), "PaintSelected", false);
  GameObject& lock = Child(root, "Lock", {kPaintButton, kPaintButton});
  // Catches the pointer, so while the lock shows, a press goes to its own button and not to the
  // paint button below.
  Image& lockFace = Picture(lock, "Lock", true);
  lock.AddComponent<Button>().SetTargetGraphic(&lockFace);
}

// Lines on the cell borders of the level grid, placed through the camera.
void BuildGridOverlay(GameObject& area, Vector2 areaSize, const Camera& camera) {
  GameObject& grid = Child(area, "Grid", areaSize);
  RectOf(grid).SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  RectOf(grid).SetPivot({0.0f, 0.0f});
  // The level's two outer corners as fractions of the camera picture. Spacing the lines evenly
  // between them holds for a camera that looks straight at the level.
  const Vector3 low = camera.WorldToViewportPoint(Vector3(0.0f, 0.0f, 0.0f));
  const Vector3 high = camera.WorldToViewportPoint(Vector3(kMapWidth, kMapHeight, 0.0f));
  // Fractions become units of the area: 0.1 and 0.9 on an area 1000 wide give left 100 and width
  // 800.
  const float left = low.x * areaSize.x;
  const float bottom = low.y * areaSize.y;
  const float width = (high.x - low.x) * areaSize.x;
  const float height = (high.y - low.y) * areaSize.y;
  // The position is the middle of a line, since its pivot is centred; the callers therefore add
  // half the height or width.
  auto line = [&grid](std::string name, Vector2 position, Vector2 size) {
    GameObject& o = Child(grid, std::move(name), size);
    RectTransform& r = RectOf(o);
    r.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    r.SetPivot({0.5f, 0.5f});
    r.SetAnchoredPosition(position);
    Picture(o, "", false).SetColor(kGridLine);
  };
  // One line more than there are cells, so that both outer borders are drawn: 4 cells would need 5
  // lines.
  for (int i = 0; i <= kMapWidth; ++i) {
    const float x = left + width * static_cast<float>(i) / kMapWidth;
    line("Column" + std::to_string(i), {x, bottom + height * 0.5f}, {kGridLineWidth, height});
  }
  for (int i = 0; i <= kMapHeight; ++i) {
    const float y = bottom + height * static_cast<float>(i) / kMapHeight;
    line("Row" + std::to_string(i), {left + width * 0.5f, y}, {width, kGridLineWidth});
  }
  grid.SetActive(false);
}

}  // namespace

GameObject& BuildCreatMapPanel(GameObject& canvas, RectTransform& sceneImage, Camera& levelCamera) {
  Scene& scene = canvas.scene();
  PrefabRegistry& prefabs = scene.engine().prefabs();
  // The registry belongs to the engine and may already hold the template from an earlier build of
  // the panel.
  if (!prefabs.Contains(CreatMapPanel::kPaintItemPrefab)) prefabs.Register(CreatMapPanel::kPaintItemPrefab, BuildPaintItem);

  GameObject& root = ui_build::Stretched(canvas, editor_scene::kPanel);
  CreatMapPanel& panel = root.AddComponent<CreatMapPanel>();
  panel.levelCamera = &levelCamera;

  // The paint area lies exactly over the level picture, measured from its lower-left corner.
  const Vector2 pictureSize = sceneImage.sizeDelta();
  // This is the centre only while the picture's pivot is in its middle, and sizeDelta is the full
  // size only while its anchors do not stretch.
  const Vector2 pictureCentre = sceneImage.anchoredPosition();
  // Bands above and below the picture cover the play screen's buttons, which
  // mean nothing while editing.
  const float pictureTop = pictureCentre.y + pictureSize.y * 0.5f;
  const float pictureBottom = pictureCentre.y - pictureSize.y * 0.5f;
  // Half a band is added so that its edge meets the picture: with the top at 500 the centre lies
  // at 2500 and the band spans 500 to 4500. It catches the pointer, so presses do not reach the
  // buttons underneath.
  Picture(Child(root, "TopBand", {kBand, kBand}, {0.0f, pictureTop + kBand * 0.5f}), "", true).SetColor(kBandColor);
  Picture(Child(root, "BottomBand", {kBand, kBand}, {0.0f, pictureBottom - kBand * 0.5f}), "", true)
      .SetColor(kBandColor);
  GameObject& area = Child(root, editor_scene::kPaintArea, pictureSize);
  RectOf(area).SetPivot({0.0f, 0.0f});
  // Moves from the centre to the lower-left corner, where the pivot now is: centre (0, 50) and
  // size 800 by 600 give (-400, -250).
  RectOf(area).SetAnchoredPosition({pictureCentre.x - pictureSize.x * 0.5f, pictureCentre.y - pictureSize.y * 0.5f});
  Image& areaImage = Picture(area, "", true);
  // Invisible, yet the image has to be there as the target that receives the presses.
  areaImage.SetColor(Color::clear());
  panel.sceneImage = &areaImage;
  // The handlers keep a handle and not a pointer, so an event that arrives after the panel is
  // destroyed finds null and does nothing.
  ObjectHandle self = root.handle();
  EventTrigger::AddTrigger(area, EventTriggerType::PointerDown, [self](BaseEventData& data) {
    GameObject* o = self.Get();
    auto* pointer = dynamic_cast<PointerEventData*>(&data);
    if (o && pointer) o->GetComponent<CreatMapPanel>()->PaintScene(true, pointer->pointerId, pointer->position);
  });
  EventTrigger::AddTrigger(area, EventTriggerType::PointerUp, [self](BaseEventData&) {
    if (GameObject* o = self.Get()) o->GetComponent<CreatMapPanel>()->PaintScene(false);
  });
  BuildGridOverlay(area, pictureSize, levelCamera);
  // The name must match the one BuildGridOverlay gives, as the result is used without a check.
  panel.grid = RectOf(area).transform().Find("Grid")->gameObject().handle();
  GameObject& preview = Child(area, "CursorPreview", {kPaintButton, kPaintButton});
  Image& previewImage = Picture(preview, "", false);
  previewImage.SetColor(kPreviewTint);
  preview.SetActive(false);
  panel.cursorPreview = &previewImage;

  // Tool bar above the picture.
  const float barY = pictureTop + 100.0f;
  GameObject& bar = Child(root, "TopBar", {kToolStep * 8.0f, kToolButton}, {0.0f, barY});
  const char* tools[] = {"Back", "Save", "Undo", "Redo", "Copy", "Paste", "Grid", "Play"};
  // Paired with the names above by position, so both arrays must keep the same order.
  Handle<Button>* targets[] = {&panel.backButton, &panel.saveButton, &panel.undoButton, &panel.redoButton,
                               &panel.copyButton, &panel.pasteButton, &panel.gridButton, &panel.playButton};
  // The count of 8 is also in the bar width and, as 3.5, in the centring below; a new tool changes
  // all of them.
  for (int i = 0; i < 8; ++i) {
    // Centres the row: the first button lies at -420 and the last at 420.
    const float x = (static_cast<float>(i) - 3.5f) * kToolStep;
    *targets[i] = &ImageButton(bar, std::string(tools[i]) + "Button", {kToolButton, kToolButton}, {x, 0.0f}, tools[i]);
  }

  // Paint bar and rotate button below the picture.
  GameObject& bar2 = Child(root, "PaintItemRoot", {kToolStep * kPaintColumns, kToolStep * 2.0f},
                        {0.0f, pictureBottom - 20.0f - kToolStep});
  GridLayoutGroup& layout = bar2.AddComponent<GridLayoutGroup>();
  layout.cellSize = {kPaintButton, kPaintButton};
  layout.spacing = {kToolStep - kPaintButton, kToolStep - kPaintButton};
  layout.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  // Nine steps of 120 fill the 1080 wide bar, and its height holds two rows, so 18 buttons fit. A
  // nineteenth would start a row below it, level with the rotate button.
  layout.constraintCount = kPaintColumns;
  layout.childAlignment = TextAnchor::UpperCenter;
  panel.paintItemRoot = &bar2.transform();
  panel.rotateButton = &ImageButton(root, "RotateButton", {kToolButton * 2.0f, kToolButton},
                                    {0.0f, pictureBottom - 40.0f - kToolStep * 2.5f}, "Rotate");

  ui_build::Music(root, "BgmEditor");
  // Init needs paintItemRoot and WireButtons needs the button handles, so the panel must not be
  // shown before they are set above.
  root.SetActive(false);
  return root;
}

}  // namespace leapgrid
