// Every picture the main scene asks for has art: each Image and
// SpriteRenderer of the whole tree (inactive panels included), the tips'
// buttons and the level objects of a built level name a sprite of
// content/art/sprites.json. Adding a picture by a new name means adding the
// name to the manifest (content/art/README.md).
#include <set>
#include <string>

#include "level/tile_grid.h"
#include "platform/core/animator.h"
#include "platform/core/scene.h"
#include "platform/render/sprite_manifest.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/content_root.h"
#include "platform/ui/image.h"
#include "play/game_flow_fixture.h"
#include "play/sim/door.h"
#include "play/sim/portal.h"

namespace leapgrid::testing {
namespace {

// Pictures that are not files: the level camera's render target, and
// pictures the game draws in code (level thumbnails).
bool MadeAtRunTime(const std::string& name) { return name == "LevelCamera" || name.rfind("Picture/", 0) == 0; }

class MainSceneArtTest : public GameFlowTest {
 protected:
  std::set<std::string> SpritesInScene() const {
    std::set<std::string> names;
    for (const Image* image : engine.scene().FindObjectsOfType<Image>(true)) names.insert(image->sprite());
    for (const SpriteRenderer* sprite : engine.scene().FindObjectsOfType<SpriteRenderer>(true)) {
      names.insert(sprite->sprite());
    }
    // Pictures shown later: a door's other face, a portal's other frame,
    // the frames an animator will switch to.
    for (const Door* door : engine.scene().FindObjectsOfType<Door>(true)) names.insert({door->lockedSprite, door->unlockedSprite});
    for (const Portal* portal : engine.scene().FindObjectsOfType<Portal>(true)) {
      names.insert(portal->sprites.begin(), portal->sprites.end());
    }
    for (const Animator* animator : engine.scene().FindObjectsOfType<Animator>(true)) {
      if (!animator->controller()) continue;
      for (const AnimatorState& state : animator->controller()->states) names.insert(state.frames.begin(), state.frames.end());
    }
    names.erase("");  // a plain colour
    return names;
  }

  void ExpectAllHaveArt(const std::set<std::string>& names) const {
    const SpriteManifest manifest = ReadSpriteManifest(ContentPath(kSpriteManifestPath));
    for (const std::string& name : names) {
      if (MadeAtRunTime(name)) continue;
      EXPECT_TRUE(manifest.sprites.contains(name)) << "\"" << name << "\" has no entry in content/art/sprites.json";
    }
  }
};

TEST_F(MainSceneArtTest, EveryPictureOfTheSceneAndItsTipsHasArt) {
  BuildAndStart();
  ui->ShowTips("a");
  ui->ShowChoiceTips("b");
  Frame();
  const std::set<std::string> names = SpritesInScene();
  ASSERT_GT(names.size(), 20u);
  ExpectAllHaveArt(names);
}

TEST_F(MainSceneArtTest, EveryPictureOfALevelWithEveryTileKindHasArt) {
  BuildAndStart();
  // Ground along the bottom and one cell of every other kind above it.
  TileGrid grid(kMapWidth, kMapHeight);
  for (int x = 0; x < kMapWidth; ++x) grid(x, 0) = 10;
  for (int kind = 2; kind <= 17; ++kind) grid((kind - 2) % kMapWidth, 2 + (kind - 2) / kMapWidth * 2) = kind * 10;
  generator->findMapData = Level(grid, "7");
  StartLevel(LevelType::Find);
  TapStart();
  Seconds(1.5);  // the cannons fire, the effects play
  const std::set<std::string> names = SpritesInScene();
  for (const char* expected : {"Spike", "Saw", "Cannon_Fire", "Ghost_Move", "Door_Locked", "Portal_1", "Bullet"}) {
    EXPECT_TRUE(names.contains(expected)) << expected << " is not among the level's pictures";
  }
  ExpectAllHaveArt(names);
}

}  // namespace
}  // namespace leapgrid::testing
