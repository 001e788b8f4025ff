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

TEST_F(GameControlSimHostTest, TheDevicesSoundsGoThroughTheGameAndCannonsOfAKindShootOneSound) {
  for (const char* clip : {"Key", "OneTimeGround", "Door", "Portal", "Win", "CannonFire"}) {
    AddAudioClip(engine.resources(), clip, 0.2f);
  }
  BuildAndStart();
  // Running right from x 1: over one-time ground, a key, through the portals
  // at 6 and 9, to the door at 12. Two cannons shoot upwards out of the way.
  TileGrid grid = WinGrid(12);
  grid(3, 0) = 60;
  grid(4, 1) = 100;
  grid(6, 1) = 110;
  grid(9, 1) = 110;
  grid(0, 12) = 80;
  grid(15, 12) = 80;
  generator->findMapData = Level(grid, "7");
  StartLevel(LevelType::Find);
  Seconds(2.0);  // waiting for the start tap: nothing moves, nothing sounds
  EXPECT_EQ(audio.PlayCount("CannonFire"), 0u);
  TapStart();
  // Both cannons fire 0.75 s into each 1.25 s run: one sound for the two.
  Seconds(1.0);
  EXPECT_EQ(audio.PlayCount("CannonFire"), 1u);
  EXPECT_EQ(audio.PlayCount("Key"), 1u);
  EXPECT_EQ(audio.PlayCount("OneTimeGround"), 1u);  // it gave way behind the character
  ASSERT_TRUE(WaitForEnd());
  EXPECT_TRUE(control->isGameEnd);
  for (const char* clip : {"Key", "OneTimeGround", "Door", "Portal", "Win"}) EXPECT_EQ(audio.PlayCount(clip), 1u) << clip;
  // Clearing the map after the win opens no door again.
  Seconds(3.0);
  EXPECT_EQ(audio.PlayCount("Door"), 1u);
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
