// Test fixture for the tile set, the character and the devices: a real
// engine on a manual clock with a recording host, the map generator and a level
// tilemap, the play assets from content/ and the tile templates. Levels are
// small hand-made grids built through the map generator; tests step whole
// fixed steps and look at the objects the tilemap placed.
//
// A level is started the short way: built, then marked running and the
// character started (the start tap's flow belongs to game control's tests).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "level/tile_grid.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/services/content_root.h"
#include "platform/tilemap/tilemap.h"
#include "play/sim/headless_host.h"
#include "play/sim/key.h"
#include "play/sim/map_generator.h"
#include "play/sim/play_assets.h"
#include "play/sim/sim_statics.h"
#include "play/sim/player.h"
#include "play/sim/portal.h"
#include "play/sim/stop_ground.h"
#include "play/sim/tile_templates.h"

namespace leapgrid::testing {

// Cell codes by character for GridFromRows.
inline const std::map<char, int32_t>& DefaultLegend() {
  static const std::map<char, int32_t> legend{
      {'.', kEmptyCell}, {'#', 10},  {'P', 20},  {'L', 22},  {'W', 30},  {'^', 40},  {'v', 42},
      {'M', 50},         {'O', 60},  {'S', 70},  {'C', 80},  {'<', 81},  {'>', 83},  {'$', 90},
      {'K', 100},        {'T', 110}, {'c', 120}, {'G', 130}, {'F', 140}, {'X', 150}, {'m', 160},
      {'U', 170},        {'D', 172},
  };
  return legend;
}

// A 16 x 16 grid from rows of characters. The last row given is y = 0 and
// the rows above it go up from there; missing rows and columns are empty.
inline TileGrid GridFromRows(std::initializer_list<std::string_view> rows,
                             const std::map<char, int32_t>& extra = {}) {
  TileGrid grid(kMapWidth, kMapHeight);
  int32_t y = static_cast<int32_t>(rows.size()) - 1;
  for (std::string_view row : rows) {
    for (int32_t x = 0; x < static_cast<int32_t>(row.size()) && x < kMapWidth; ++x) {
      const char c = row[static_cast<size_t>(x)];
      const auto own = extra.find(c);
      const auto known = DefaultLegend().find(c);
      EXPECT_TRUE(own != extra.end() || known != DefaultLegend().end()) << "no cell code for '" << c << "'";
      grid(x, y) = own != extra.end() ? own->second : (known != DefaultLegend().end() ? known->second : kEmptyCell);
    }
    --y;
  }
  return grid;
}

// The headless host, also keeping the sounds asked for and the lists a
// game keeps.
class RecordingHost : public HeadlessHost {
 public:
  std::vector<std::string> sounds;
  std::map<LevelType, std::vector<std::shared_ptr<MapData>>> lists;

  size_t PlayCount(std::string_view clip) const {
    return static_cast<size_t>(std::count(sounds.begin(), sounds.end(), clip));
  }
  void PlaySound(const AudioClipPtr& clip) override {
    if (clip) sounds.push_back(clip->name);
  }
  std::shared_ptr<MapData> ListedLevel(LevelType type, int32_t index) const override {
    const auto list = lists.find(type);
    if (list == lists.end() || index < 0 || static_cast<size_t>(index) >= list->second.size()) return nullptr;
    return list->second[static_cast<size_t>(index)];
  }
};

class SimWorld {
 public:
  SimWorld() {
    ResetSimStatics();
    LoadPlayAssets(engine.resources(), ContentRoot());
    for (const char* clip : {"Jump", "TwiceJump", "Die", "Key", "FlipGravity"}) {
      AddAudioClip(engine.resources(), clip, 0.2f);
    }
    RegisterPlayTemplates(engine);

    GameObject& poolRoot = scene.CreateGameObject("PoolObjectRoot");
    GameObject& controlObject = scene.CreateGameObject("GameControl");
    control = &controlObject.AddComponent<RecordingHost>();
    control->poolObjectRoot = &poolRoot.transform();
    GameObject& level = scene.CreateGameObject("Scene");
    tilemap = &AddLevelTilemap(level);
    GameObject& generatorObject = scene.CreateGameObject("MapGenerator");
    generator = &generatorObject.AddComponent<MapGenerator>();
    generator->scene = tilemap;
    Frame();  // everything starts
  }
  ~SimWorld() { ResetSimStatics(); }
  SimWorld(const SimWorld&) = delete;
  SimWorld& operator=(const SimWorld&) = delete;

  // Builds `grid` as a found level (id "1"); the level is not running yet.
  bool Build(const TileGrid& grid) {
    generator->findMapData = std::make_shared<MapData>();
    generator->findMapData->mapTileDatas = grid;
    generator->findMapData->levelId = "1";
    generator->SetLevelType(LevelType::Find);
    const bool built = generator->Generate();
    Frame();  // the placed objects start
    return built;
  }

  // Marks the level running and starts the character's run.
  void Start() {
    control->isGameEnd = false;
    if (Player* character = player()) character->StartMove();
  }

  bool BuildAndStart(const TileGrid& grid) {
    const bool built = Build(grid);
    Start();
    return built;
  }

  // `steps` fixed steps, one frame each.
  void Step(int steps = 1) { RunFrames(engine, clock, steps, kFixedStep); }
  // One frame without a fixed step.
  void Frame() { RunFrames(engine, clock, 1, 0.0); }

  Player* player() const { return control->player.Get(); }
  Vector2 playerPosition() const { return player()->transform().position().xy(); }

  // The first placed object of the template `name`, or null.
  GameObject* Placed(std::string_view name, int skip = 0) const {
    for (const ObjectHandle& handle : tilemap->placedObjects()) {
      GameObject* object = handle.Get();
      if (object != nullptr && object->name() == name && skip-- == 0) return object;
    }
    return nullptr;
  }
  template <class T>
  T* PlacedComponent(std::string_view name, int skip = 0) const {
    GameObject* object = Placed(name, skip);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
  }

  static Vector2 Cell(int x, int y) { return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}; }

  ManualClock clock;
  Engine engine{clock};
  Scene& scene = engine.scene();
  RecordingHost* control = nullptr;
  MapGenerator* generator = nullptr;
  Tilemap* tilemap = nullptr;
};

}  // namespace leapgrid::testing
