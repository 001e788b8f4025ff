// Test helper: the real main scene with its real ServerRequest talking to an
// in-memory level server (FakeLevelServer over a HeadlessHttpClient), for the
// panels that use the level server.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/net/headless_http_client.h"
#include "play/game_flow_fixture.h"
#include "server/fake_level_server.h"
#include "server/server_request.h"

namespace leapgrid::testing {

class OnlineFlowTest : public GameFlowTest {
 protected:
  OnlineFlowTest() {
    ::setenv(ServerRequest::kUrlEnvironment, test::FakeLevelServer::kBaseUrl, 1);
    http.Attach(engine);
    levels.Answer("add_player_online_new", "03");
    levels.Answer("set_player_passed_level_count", "0");
    levels.Answer("add_level_play", "0");
  }
  ~OnlineFlowTest() override { ::unsetenv(ServerRequest::kUrlEnvironment); }

  // Builds and starts the main scene with the real level server client in
  // game control's and the UI manager's seams.
  void StartOnline() {
    BuildAndStart();
    control->levelServer = ServerRequest::Instance;
    ui->levelServer = ServerRequest::Instance;
  }
  // Frames until the fake server has answered and the client has read it.
  void Settle() { Seconds(0.5); }
  std::string TextOf(const std::string& path) const {
    GameObject* object = driver.Find(path);
    const Text* text = object ? object->GetComponent<Text>() : nullptr;
    return text ? text->text() : "<missing " + path + ">";
  }

  // The data answer of a level `id` on the win grid, as the server sends it.
  static std::string LevelAnswer(int32_t id, const std::string& creatorId = {}) {
    return "0" + test::FakeLevelServer::WireJson(NetLevelJson(id, creatorId));
  }
  static std::string NetLevelJson(int32_t id, const std::string& creatorId = {}) {
    auto level = Level(WinGrid(), std::to_string(id), creatorId);
    level->creator = "Maker " + std::to_string(id);
    return nlohmann::ordered_json(level->MapDataToNetLevelData()).dump();
  }

  HeadlessHttpClient http{clock};
  test::FakeLevelServer levels{http};
};

}  // namespace leapgrid::testing
