// Every picture the main scene asks for has art: each Image and
// SpriteRenderer of the whole tree (inactive panels included), the tips'
// buttons and the level objects of a built level name a sprite of
// content/art/sprites.json. Adding a picture by a new name means adding the
// name to the manifest (content/art/README.md).
#include <set>
#include <string>

#include "platform/core/scene.h"
#include "platform/render/sprite_manifest.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/content_root.h"
#include "platform/ui/image.h"
#include "play/game_flow_fixture.h"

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

}  // namespace
}  // namespace leapgrid::testing
