// Test fixture for the editor's flows: the real main scene (game flow
// fixture) with one or more own levels, the editor opened the way the
// browser opens it, and helpers that paint with a real pointer.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "data/game_data_manager.h"
#include "editor/creat_map_panel.h"
#include "editor/creat_map_panel_builder.h"
#include "platform/core/camera.h"
#include "platform/input/input_event.h"
#include "platform/ui/image.h"
#include "platform/tilemap/tilemap.h"
#include "platform/ui/rect_transform.h"
#include "play/game_flow_fixture.h"

namespace leapgrid::testing {

class EditorTest : public GameFlowTest {
 protected:
  static constexpr const char* kPanelPath = "Canvas/CreatMapPanel";

  // Builds and starts the scene with `ownLevels` own levels (new ones by
  // default) and every paint kind unlocked (the player passed many levels).
  void StartWithOwnLevels(int ownLevels = 1) {
    for (int i = 0; i < ownLevels; ++i) GameDataManager::creatorLevelDataList.emplace_back();
    for (int32_t id = 1; id <= 100; ++id) GameDataManager::passedLevelIds.push_back(id);
    GameDataManager::guide.recordFirstTip = true;  // the in-level panel's first hint
    BuildAndStart();
    SetActive(ui->startPanel, false);
  }
  // Opens the editor on own level `index`, as the browser's edit button does.
  void OpenEditor(int32_t index = 0) {
    ui->chooseLevelPanel->Hide();
    CreatMapPanel::creatorLevelIndex = index;
    ui->creatMapPanel.Get()->SetActive(true);
    Frame();
  }
  CreatMapPanel& Panel() const {
    GameObject* o = ui->creatMapPanel.Get();
    return *o->GetComponent<CreatMapPanel>();
  }
  bool EditorShown() const { return IsActive(ui->creatMapPanel); }
  bool BrowserShown() const {
    return ui->chooseLevelPanel->IsActive();
  }

  // The screen point of the centre of cell (x, y) on the paint area.
  Vector2 CellScreen(int32_t x, int32_t y) const {
    CreatMapPanel& panel = Panel();
    RectTransform* area = panel.sceneImage->rectTransform();
    const auto corners = area->GetWorldCorners();
    const Vector3 v = panel.levelCamera->WorldToViewportPoint(
        Vector3(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f));
    return {corners[0].x + v.x * (corners[2].x - corners[0].x), corners[0].y + v.y * (corners[2].y - corners[0].y)};
  }
  // Selects the paint button of `kind` (TileType::None: the eraser) by clicking it.
  void Select(TileType kind) {
    const std::string name = kind == TileType::None ? "Eraser" : std::string(TileTypeName(kind));
    ASSERT_TRUE(Click(std::string(kPanelPath) + "/PaintItemRoot/PaintItem_" + name)) << driver.lastFailure();
  }
  // One stroke through the cells, a frame on each.
  void Stroke(std::initializer_list<CellPos> cells) {
    bool first = true;
    Vector2 at;
    for (CellPos cell : cells) {
      at = CellScreen(cell.x, cell.y);
      if (first) {
        driver.PointerDownAt(at);
        first = false;
      } else {
        driver.PointerMoveTo(at);
      }
    }
    driver.PointerUpAt(at);
  }
  void PaintAt(TileType kind, int32_t x, int32_t y) {
    Select(kind);
    Stroke({{x, y}});
  }
  int32_t Cell(int32_t x, int32_t y) const { return Panel().paintedCells()(x, y); }
  Tilemap& SceneTilemap() const { return *generator->scene.Get(); }
  // The object the scene tilemap placed for the cell, or null.
  const GameObject* PlacedAt(int32_t x, int32_t y) const {
    const Vector3 centre = SceneTilemap().CellCenterWorld(x, y);
    for (const ObjectHandle& placed : SceneTilemap().placedObjects()) {
      const GameObject* o = placed.Get();
      if (o && (o->transform().position() - centre).magnitude() < 0.01f) return o;
    }
    return nullptr;
  }
  // Presses `key` with Ctrl held.
  void CtrlPress(KeyCode key) {
    backend.Push(InputEvent::KeyDown(KeyCode::LeftControl));
    backend.KeyPress(key);
    Frame();
    backend.Push(InputEvent::KeyUp(KeyCode::LeftControl));
    Frame();
  }
  void ClickTool(const std::string& name) {
    ASSERT_TRUE(Click(std::string(kPanelPath) + "/TopBar/" + name)) << driver.lastFailure();
  }

  static void SetActive(const ObjectHandle& object, bool active) {
    if (GameObject* o = object.Get()) o->SetActive(active);
  }
};

}  // namespace leapgrid::testing
