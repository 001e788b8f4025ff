// Loading, saving and leaving, and the clipboard copy and paste.
#include <exception>
#include <memory>
#include <string>

#include "app/shared/game_tools.h"
#include "data/game_data_manager.h"
#include "editor/creat_map_panel.h"
#include "level/compress_string.h"
#include "level/map_data.h"
#include "platform/base/date_time.h"
#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/tilemap/tilemap.h"
#include "ui/panel_ports.h"
#include "ui/ui_manager.h"

namespace leapgrid {

// Clears cells and scene together but leaves the tracked points alone, so a caller that loads
// another grid has to reset those as well.
void CreatMapPanel::EmptyScene() {
  if (MapGenerator* generator = mapGenerator.Get()) generator->ClearMap();
  cells_ = TileGrid(mapSize.x, mapSize.y);
}

// Copies a grid into the emptied panel, tracking the single points and portals on the way.
// Tracking must start clear, or leftovers count as duplicates. An unknown kind closes the editor
// in either mode; a shape error does so only with stopAtShapeError, otherwise loading goes on and
// just the result is false.
bool CreatMapPanel::LoadGrid(const TileGrid& source, bool stopAtShapeError) {
  bool shapeOk = true;
  for (int32_t x = 0; x < source.Width(); ++x) {
    for (int32_t y = 0; y < source.Height(); ++y) {
      const int32_t code = source(x, y);
      if (code == kEmptyCell) continue;
      // A code is the kind times ten plus the orientation, so 110 is kind 11. The sign needs its
      // own test: -5 / 10 is 0 and would pass as a known kind.
      if (code / 10 > tileTypeEnumMax || code < 0) {
        Tip(MapGenerator::kUnknownTileTip);
        Close();
        return false;
      }
      MapTileData tile;
      tile.FromSimpleData(code);
      WriteCell(x, y, code);
      // Track stands first in the condition so that later cells are still tracked after an error,
      // while shapeOk limits the tip to one.
      if (!Track(x, y, tile.tileType) && shapeOk) {
        shapeOk = false;
        Tip(kShapeErrorTip);
        if (stopAtShapeError) {
          Close();
          return false;
        }
      }
    }
  }
  if (Tilemap* tilemap = SceneTilemap()) tilemap->RebuildNow();
  return shapeOk;
}

// Opens the own level at creatorLevelIndex. savedCells_ is set only once the grid is fully in
// place, because undo and redo compare against it to decide whether anything is unsaved.
void CreatMapPanel::SetOrigMap() {
  EmptyScene();
  CreatorLevelData* level = creatorLevelData();
  if (!level) {
    log::Error(fmt::format("CreatMapPanel: there is no own level {}", creatorLevelIndex));
    Tip(kShapeErrorTip);
    Close();
    return;
  }
  if (!level->mapData || level->mapData->mapTileDatas.Empty()) {
    // A new level is a closed frame of ground.
    if (!level->mapData) level->mapData = std::make_shared<MapData>();
    TileGrid frame(mapSize.x, mapSize.y);
    const int32_t ground = MapTileData(TileType::Ground, 0).ToSimpleData();
    for (int32_t x = 0; x < mapSize.x; ++x) {
      for (int32_t y = 0; y < mapSize.y; ++y) {
        // On a 16 by 16 map this picks 256 - 14 * 14 = 60 border cells.
        if (x == 0 || y == 0 || x == mapSize.x - 1 || y == mapSize.y - 1) {
          frame(x, y) = ground;
          WriteCell(x, y, ground);
        }
      }
    }
    level->mapData->mapTileDatas = frame;
    if (Tilemap* tilemap = SceneTilemap()) tilemap->RebuildNow();
    GameDataManager::SaveCreatorLevelData();
    // WriteCell has mirrored the frame into cells_, so the new level starts with nothing to save.
    savedCells_ = cells_;
    return;
  }
  if (LoadGrid(level->mapData->mapTileDatas, true)) savedCells_ = cells_;
}

// Checks a grid without touching the panel and returns the tip to show, or null if it may be
// pasted. An unknown code returns at once, so it takes precedence over a count that is too high.
const char* CreatMapPanel::PasteProblem(const TileGrid& pasted) const {
  int32_t births = 0;
  int32_t wins = 0;
  int32_t keys = 0;
  int32_t portals = 0;
  for (int32_t x = 0; x < pasted.Width(); ++x) {
    for (int32_t y = 0; y < pasted.Height(); ++y) {
      const int32_t code = pasted(x, y);
      if (code == kEmptyCell) continue;
      if (code < 0 || code / 10 > tileTypeEnumMax) return MapGenerator::kUnknownTileTip;
      MapTileData tile;
      tile.FromSimpleData(code);
      births += tile.tileType == TileType::BirthPoint ? 1 : 0;
      wins += tile.tileType == TileType::WinPoint ? 1 : 0;
      keys += tile.tileType == TileType::Key ? 1 : 0;
      portals += tile.tileType == TileType::Portal ? 1 : 0;
    }
  }
  // Only too many is a problem. A grid without birth or win point passes, so unfinished levels can
  // be pasted.
  return births > 1 || wins > 1 || keys > 1 || portals > maxPortalsCount ? kShapeErrorTip : nullptr;
}

void CreatMapPanel::SetPasteMap(const MapData& pasteMapData) {
  // Refused before anything is painted: closing the editor over a bad paste
  // would throw away the player's unsaved painting with it.
  if (const char* problem = PasteProblem(pasteMapData.mapTileDatas)) {
    log::Error(fmt::format("CreatMapPanel: paste refused: {}", problem));
    Tip(problem);
    return;
  }
  // The snapshot has to come before the scene is emptied, otherwise undo would bring back a blank
  // level.
  BeginEdit();
  EmptyScene();
  // Without this the old birth point would make Track refuse the pasted one.
  ResetTracking();
  hasChanged = true;
  LoadGrid(pasteMapData.mapTileDatas, false);
  RefreshToolButtons();
}

// Leaves without asking or saving: what is not yet in the own level is lost, so questions belong
// in the caller.
void CreatMapPanel::Close() {
  isPainting_ = false;
  gameObject().SetActive(false);
  if (UiManager* ui = UiManager::Instance) {
    ui->chooseLevelPanel->Show();
  }
  if (MapGenerator* generator = mapGenerator.Get()) generator->ClearMap();
}

// Reads the level back from the scene's tilemap instead of cells_. On failure it returns before
// the own level is touched, and hasChanged stays set.
bool CreatMapPanel::SaveLevel(bool showTip) {
  MapGenerator* generator = mapGenerator.Get();
  Tilemap* tilemap = SceneTilemap();
  CreatorLevelData* level = creatorLevelData();
  std::shared_ptr<MapData> read;
  std::string text;
  std::string packed;
  if (!generator || !tilemap || !level || !generator->MapToStr(*tilemap, read, text, packed)) {
    Tip(kSaveFailedTip);
    return false;
  }
  if (!level->mapData) level->mapData = std::make_shared<MapData>();
  level->mapData->mapTileDatas = read->mapTileDatas;
  level->mapData->modifyTime = DateTime::UtcNow();
  // These two lines need the old hasChanged, so it is cleared only further down. A pass survives
  // an unchanged save, while any edit drops it and marks the level changed.
  level->isPassed = level->isPassed && !hasChanged;
  if (hasChanged) level->isChanged = true;
  level->isBirthPointReady = birthPositionPos.IsSet();
  level->isWinPointReady = winPointPos.IsSet();
  GameDataManager::SaveCreatorLevelData();
  if (showTip) Tip(kSavedTip);
  hasChanged = false;
  savedCells_ = cells_;
  return true;
}

void CreatMapPanel::OnSaveButtonClick() { SaveLevel(true); }

void CreatMapPanel::OnBackButtonClick() {
  UiManager* ui = UiManager::Instance;
  if (!hasChanged || !ui) {
    Close();
    return;
  }
  // The answer may come after the panel is gone, so the callbacks test this handle before they use
  // any member.
  ObjectHandle self = gameObject().handle();
  ui->ShowChoiceTips(
      GameTools::GetTranslation(kSaveQuestion), {}, {}, false,
      [this, self] {
        if (!self.Get()) return;
        SaveLevel(true);
        Close();
      },
      [this, self] {
        if (self.Get()) Close();
      });
}

// Packs what the scene shows now, including unsaved painting, and neither saves nor clears
// hasChanged.
void CreatMapPanel::OnCopyButtonClick() {
  MapGenerator* generator = mapGenerator.Get();
  Tilemap* tilemap = SceneTilemap();
  std::shared_ptr<MapData> read;
  std::string text;
  std::string packed;
  if (!generator || !tilemap || !generator->MapToStr(*tilemap, read, text, packed)) {
    Tip(kCopyFailedTip);
    return;
  }
  GameTools::CopyString(packed);
  Tip(kCopiedTip);
}

void CreatMapPanel::OnPasteButtonClick() {
  // Read before the question and captured by value, so Yes pastes what was there at the click even
  // if the clipboard changes meanwhile.
  const std::string text = GameTools::PasteString();
  UiManager* ui = UiManager::Instance;
  if (text.empty()) {
    Tip(kEmptyClipboardTip);
    return;
  }
  if (!ui) return;
  ObjectHandle self = gameObject().handle();
  ui->ShowChoiceTips(GameTools::GetTranslation(kPasteQuestion), {}, {}, false, [this, self, text] {
    if (!self.Get()) return;
    MapData pasted;
    // Unpacking, parsing and the size check share one handler, and all of them finish before
    // SetPasteMap, so a bad text paints nothing.
    try {
      pasted.MapTildDatasFromStr(CompressString::GetDatasetByString(text, UnpackLimit::kLevelGrid));
      // Levels are made 16 by 16; cells outside that would be painted out of sight.
      if (pasted.mapTileDatas.Width() != mapSize.x || pasted.mapTileDatas.Height() != mapSize.y) {
        throw std::runtime_error(fmt::format("pasted grid is {} x {}", pasted.mapTileDatas.Width(),
                                             pasted.mapTileDatas.Height()));
      }
    } catch (const std::exception& e) {
      log::Error(fmt::format("CreatMapPanel: paste: {}", e.what()));
      Tip(kBadPasteTip);
      return;
    }
    SetPasteMap(pasted);
  });
}

}  // namespace leapgrid
