// Game control as the simulation's host: what the character and the map
// generator report reaches the sound manager, the UI manager and the save
// store, and the level lists the save store keeps reach the generator.
#include "play/game_flow_fixture.h"

#include "app/shared/game_tools.h"
#include "platform/audio/audio_clip.h"

namespace leapgrid {
namespace {

using GameControlSimHostTest = testing::GameFlowTest;

TEST_F(GameControlSimHostTest, TheCharactersSoundAndRoleGoThroughTheGame) {
  AddAudioClip(engine.resources(), "Jump", 0.2f);
  GameDataManager::playerData.spriteId = 3;
  BuildAndStart();
  generator->findMapData = Level(WinGrid(12), "7");
  StartLevel(LevelType::Find);
  ASSERT_NE(player(), nullptr);
  EXPECT_EQ(player()->playerSprite.name, "Role_3");
  TapStart();
  ASSERT_TRUE(Click("Canvas/SceneImage")) << driver.lastFailure();
  Frame(3);
  EXPECT_EQ(audio.PlayCount("Jump"), 1u);
  player()->ChangeNextSprite();
  EXPECT_EQ(GameDataManager::playerData.spriteId, 4);
}

TEST_F(GameControlSimHostTest, TheGeneratorsTipAndTheSavedListsGoThroughTheGame) {
  BuildAndStart();
  TileGrid unknown = WinGrid();
  unknown(8, 8) = 990;  // a tile kind this build does not know
  generator->findMapData = Level(unknown, "8");
  StartLevel(LevelType::Find);
  EXPECT_EQ(TopTipText(), GameTools::GetTranslation(MapGenerator::kUnknownTileTip));

  const auto listed = Level(WinGrid(9), "12");
  GameDataManager::netMapDataList = {Level(WinGrid(6), "11"), listed};
  StartLevel(LevelType::Net, 1);
  EXPECT_EQ(generator->mapData, listed);
}

}  // namespace
}  // namespace leapgrid
