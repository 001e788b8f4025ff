// Test fixture for CloudManager against the real backend: leapgrid-services on
// free ports with a temporary data folder, the real main scene, and the real
// HTTP client, so every flow goes over the wire as a player's would.
//
// The main scene runs on a manual clock; waits for the service advance frames
// and sleep a little, so answers arrive while game time moves.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cloud/cloud_manager.h"
#include "platform/backend/http_backend_client.h"
#include "platform/backend/unreachable_backend_client.h"
#include "platform/net/curl_http_client.h"
#include "play/game_flow_fixture.h"
#include "services/app/service_process.h"
#include "ui/panel_ports.h"

namespace leapgrid::testing {

// A client that forwards to the real one while the service is "up", fails at
// once like an unreachable one while it is "down", and counts logins.
class SwitchableBackend final : public BackendClient {
 public:
  explicit SwitchableBackend(BackendClient& live) : live_(&live) {}
  bool down = false;
  int customIdLogins = 0;

  bool IsClientLoggedIn() const override { return Target().IsClientLoggedIn(); }
  void ForgetLogin() override { Target().ForgetLogin(); }
  void LoginWithCustomId(const std::string& id, const std::string& deviceKey, LoginHandler ok,
                         ErrorHandler fail) override {
    ++customIdLogins;
    Target().LoginWithCustomId(id, deviceKey, std::move(ok), std::move(fail));
  }
  void LoginWithEmail(const std::string& email, const std::string& password, const std::string& deviceKey,
                      LoginHandler ok, ErrorHandler fail) override {
    Target().LoginWithEmail(email, password, deviceKey, std::move(ok), std::move(fail));
  }
  void AddUsernamePassword(const std::string& user, const std::string& email, const std::string& password,
                           TextHandler ok, ErrorHandler fail) override {
    Target().AddUsernamePassword(user, email, password, std::move(ok), std::move(fail));
  }
  void SendAccountRecoveryEmail(const std::string& email, const std::string& title, DoneHandler ok,
                                ErrorHandler fail) override {
    Target().SendAccountRecoveryEmail(email, title, std::move(ok), std::move(fail));
  }
  void AddOrUpdateContactEmail(const std::string& email, DoneHandler ok, ErrorHandler fail) override {
    Target().AddOrUpdateContactEmail(email, std::move(ok), std::move(fail));
  }
  void UpdateUserTitleDisplayName(const std::string& name, TextHandler ok, ErrorHandler fail) override {
    Target().UpdateUserTitleDisplayName(name, std::move(ok), std::move(fail));
  }
  void GetUserData(const std::vector<std::string>& keys, DataHandler ok, ErrorHandler fail) override {
    Target().GetUserData(keys, std::move(ok), std::move(fail));
  }
  void UpdateUserData(const BackendDataUpdate& data, DoneHandler ok, ErrorHandler fail) override {
    Target().UpdateUserData(data, std::move(ok), std::move(fail));
  }
  void GetUserPublisherData(const std::vector<std::string>& keys, DataHandler ok, ErrorHandler fail) override {
    Target().GetUserPublisherData(keys, std::move(ok), std::move(fail));
  }
  void UpdateUserPublisherData(const BackendDataUpdate& data, DoneHandler ok, ErrorHandler fail) override {
    Target().UpdateUserPublisherData(data, std::move(ok), std::move(fail));
  }
  void GetTitleData(DataHandler ok, ErrorHandler fail) override { Target().GetTitleData(std::move(ok), std::move(fail)); }

 private:
  BackendClient& Target() const { return down ? static_cast<BackendClient&>(unreachable_) : *live_; }
  BackendClient* live_;
  mutable UnreachableBackendClient unreachable_;
};

// The account panel's side of the seam: what CloudManager asked of it.
class RecordingAccountPanel final : public AccountPanelPort {
 public:
  int refreshes = 0;
  std::vector<std::string> resetOffers;
  void Show() override {}
  void RefreshPanel() override { ++refreshes; }
  void SendAccountRecoverEmail(const std::string& email) override { resetOffers.push_back(email); }
};

class CloudManagerTest : public GameFlowTest {
 protected:
  static constexpr const char* kAppVersion = "1.2.3";
  static constexpr const char* kChannel = "Google";

  CloudManagerTest() { http.Attach(engine); }
  ~CloudManagerTest() override { http.Detach(); }

  // Builds the main scene with CloudManager on the test's client; `start`
  // also runs the first frame (its first login goes out).
  void StartGame(bool start = true) {
    Build();
    cloud = CloudManager::Instance;
    ASSERT_NE(cloud, nullptr);
    cloud->backend = &backendClient;
    cloud->preferences = &preferences;
    cloud->accountPanel = &panel;
    cloud->appVersion = kAppVersion;
    cloud->channelName = kChannel;
    GameDataManager::guide.roleTip = true;
    if (start) Frame();
  }

  // Frames (and a little real time) until `done` holds or `seconds` of real time passed.
  bool WaitFor(const std::function<bool()>& done, double seconds = 15.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Until every request sent so far was answered.
  bool Settle() { return WaitFor([this] { return http.inFlight() == 0; }); }
  bool WaitForLogin() { return WaitFor([this] { return cloud->IsClientLoggedIn() && http.inFlight() == 0; }); }

  // Runs an operator command on the service's storage; its output.
  std::string Operator(std::vector<std::string> arguments) {
    arguments.push_back("--data-dir");
    arguments.push_back(serviceData.path().string());
    std::string out;
    EXPECT_EQ(services::testing::RunServices(arguments, &out), 0) << out;
    return out;
  }
  std::string PlayerId() const { return GameDataManager::playerData.playerId.value_or(""); }
  // The service's account facts of the player id, address or account ("account show").
  std::string AccountFacts(const std::string& id) { return Operator({"account", "show", id}); }

  bool Holds(const std::vector<std::string>& reasons, const std::string& reason) const {
    return std::find(reasons.begin(), reasons.end(), reason) != reasons.end();
  }
  // True while any of the sign-in flows' touch-lock reasons is held (tips hold their own).
  bool HoldsAccountLock() const {
    for (const char* reason : {CloudManager::kLoginWithEmailReason, CloudManager::kAddPasswordReason,
                               CloudManager::kSendAccountRecoveryEmailReason,
                               CloudManager::kAddOrUpdateContactEmailReason, CloudManager::kChangeShowNameReason}) {
      if (Holds(ui->stopTouhId, reason)) return true;
    }
    return false;
  }

  ScopedTempFolder serviceData{"leapgrid-backend"};
  services::testing::ServiceProcess service{{"--data-dir", serviceData.path().string()}};
  CurlHttpClient http;
  HttpBackendClient liveClient{http, "http://127.0.0.1:" + std::to_string(service.backendPort())};
  SwitchableBackend backendClient{liveClient};
  RecordingAccountPanel panel;
  CloudManager* cloud = nullptr;
};

}  // namespace leapgrid::testing
