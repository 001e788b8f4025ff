// Test helper: an engine on a manual clock with an in-memory level server
// (FakeLevelServer over a HeadlessHttpClient), a bare UI manager for the touch
// lock and a ServerRequest pointed at the fake server.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/game_data_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/net/headless_http_client.h"
#include "server/fake_level_server.h"
#include "server/server_request.h"
#include "ui/ui_manager.h"

namespace leapgrid::test {

// What the handlers of requests were given, in order.
struct Outcomes {
  std::vector<std::string> data;
  std::vector<std::string> noData;
  std::vector<std::string> error;

  ServerHandlers Handlers() {
    return ServerHandlers{[this](const std::string& p) { data.push_back(p); },
                          [this](const std::string& p) { noData.push_back(p); },
                          [this](const std::string& p) { error.push_back(p); }};
  }
  size_t total() const { return data.size() + noData.size() + error.size(); }
};

class ServerRequestFixture : public ::testing::Test {
 protected:
  ServerRequestFixture() {
    ::unsetenv(ServerRequest::kUrlEnvironment);
    http.Attach(engine);
    GameDataManager::overrideGameData.serverUrl = FakeLevelServer::kBaseUrl;
    GameDataManager::playerData.playerId = "4f0c2a";
    GameDataManager::playerData.playerName = "Player_4f0c";
    server.Answer("add_player_online_new", "017");
    ui = &engine.scene().CreateGameObject("UiManager").AddComponent<UiManager>();
    request = &engine.scene().CreateGameObject("ServerRequest").AddComponent<ServerRequest>();
    Frame();
  }

  void Frame(int count = 1) { RunFrames(engine, clock, count); }
  // Runs frames for `seconds` of the manual clock.
  void Seconds(double seconds) { Frame(static_cast<int>(seconds / kTestFrameSeconds + 0.5)); }
  bool TouchLocked() const {
    for (const std::string& id : ui->stopTouhId) {
      if (id == ServerRequest::kTouchReason) return true;
    }
    return false;
  }

  ManualClock clock;
  Engine engine{clock};
  HeadlessHttpClient http{clock};
  FakeLevelServer server{http};
  UiManager* ui = nullptr;
  ServerRequest* request = nullptr;
};

}  // namespace leapgrid::test
