// The main scene's backend objects: CloudManager is the backend seam of game
// control and the UI manager, the console watches the redeem-code field and
// runs the player messages' commands, and title data follows the channel.
#include "cloud/cloud_scene.h"

#include <gtest/gtest.h>

#include "ads/channel_manager.h"
#include "app/console/command.h"
#include "cloud/cloud_manager.h"
#include "platform/core/scene.h"
#include "platform/ui/input_field.h"
#include "play/game_flow_fixture.h"
#include "ui/settings/redeem_code.h"

namespace leapgrid::testing {
namespace {

class CloudSceneTest : public GameFlowTest {};

TEST_F(CloudSceneTest, TheSceneTalksToTheBackendThroughCloudManagerAndTypedCommandsReachTheConsole) {
  BuildAndStart();
  CloudManager* cloud = CloudManager::Instance;
  ASSERT_NE(cloud, nullptr);
  EXPECT_EQ(control->cloudManager, cloud);
  EXPECT_EQ(ui->cloudManager, cloud);
  EXPECT_FALSE(cloud->IsClientLoggedIn()) << "no network client in this scene: offline";

  Command* command = engine.scene().FindObjectOfType<Command>(true);
  RedeemCode* redeem = engine.scene().FindObjectOfType<RedeemCode>(true);
  ASSERT_NE(command, nullptr);
  ASSERT_NE(redeem, nullptr);
  InputField* field = redeem->codeInput.Get();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(command->inputField.Get(), field);
  EXPECT_EQ(cloud->console, static_cast<ConsolePort*>(command));
  const ChannelManager* channel = engine.scene().FindObjectOfType<ChannelManager>(true);
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(cloud->channelName, channel->GetChannelName());

  command->acceptTyped = true;
  GameDataManager::playerData.coin = 1;
  field->onEndEdit.Invoke(" /AddCoin_4 ");
  EXPECT_EQ(GameDataManager::playerData.coin, 5);
}

}  // namespace
}  // namespace leapgrid::testing
