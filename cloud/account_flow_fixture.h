// Test helper: the real main scene with the real HTTP client (libcurl) talking
// to the real leapgrid-services, started once per test program on free
// loopback ports with its own storage. The backend client and the level
// server client find it through their address overrides.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "cloud/account_panel.h"
#include "cloud/cloud_manager.h"
#include "platform/base/scoped_environment.h"
#include "platform/net/curl_http_client.h"
#include "platform/store/scoped_temp_folder.h"
#include "platform/ui/input_field.h"
#include "play/game_flow_fixture.h"
#include "play/play_statics.h"
#include "server/server_request.h"
#include "services/app/service_process.h"

namespace leapgrid::testing {

class AccountFlowTest : public GameFlowTest {
 protected:
  static constexpr const char* kPanel = "Canvas/AccountPanel/Box/";
  static constexpr const char* kAccountButton = "Canvas/StartPanel/StartPanelDefault/AccountPanelButton";

  static void SetUpTestSuite() {
    serviceData_ = std::make_unique<ScopedTempFolder>("leapgrid-account-service");
    service_ = std::make_unique<services::testing::ServiceProcess>(
        std::vector<std::string>{"--data-dir", serviceData_->path().string()});
  }
  static void TearDownTestSuite() {
    service_.reset();
    serviceData_.reset();
  }
  static services::testing::ServiceProcess& Service() { return *service_; }
  static std::string BackendUrl() { return "http://127.0.0.1:" + std::to_string(service_->backendPort()); }
  // Runs an operator command of the service on its storage.
  static std::string Operator(std::vector<std::string> arguments) {
    arguments.push_back("--data-dir");
    arguments.push_back(serviceData_->path().string());
    std::string out;
    services::testing::RunServices(arguments, &out);
    return out;
  }

  AccountFlowTest()
      : levelServer_(ServerRequest::kUrlEnvironment, "http://127.0.0.1:" + std::to_string(service_->port())),
        backend_(CloudManager::kBackendUrlEnvironment, BackendUrl()) {
    http.Attach(engine);
  }

  // Builds and starts the main scene and waits for the first login.
  void StartLoggedIn() {
    BuildAndStart();
    ASSERT_TRUE(Await([this] { return cloud().IsClientLoggedIn(); })) << "the first login";
  }

  CloudManager& cloud() const { return *CloudManager::Instance; }
  AccountPanel& panel() const { return *static_cast<AccountPanel*>(ui->accountPanel); }

  // Frames (with a little real time for the service) until `done`.
  bool Await(const std::function<bool()>& done, int frames = 1500) {
    for (int i = 0; i < frames && !done(); ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    return done();
  }
  // Waits until the newest tip reads `term` (translated).
  bool AwaitTip(const std::string& term) {
    const std::string text = GameTools::GetTranslation(term);
    return Await([&] { return TopTipText() == text; });
  }
  // Closes the newest tip and lets the frame run its close.
  bool CloseTip() {
    if (!AnswerTip("Close")) return false;
    Frame();
    return true;
  }
  bool Yes() {
    if (!AnswerTip("Yes")) return false;
    Frame();
    return true;
  }

  // Opens the panel from the start screen, with its first-visit tips read.
  void OpenPanel() {
    GameDataManager::guide.loginTip = true;
    ASSERT_TRUE(Click(kAccountButton)) << driver.lastFailure();
    Frame();
    ASSERT_TRUE(IsActive(panel().gameObject().handle()));
  }
  // Reads the save file again, as the next start does.
  void ReloadSave() {
    OpenThrowAwaySave(saveFolder.path());
    GameDataManager::GameStartLoadData();
  }
  void Type(const Handle<InputField>& field, const std::string& text) { field.Get()->SetText(text); }
  bool ClickPanel(const std::string& path) { return Click(kPanel + path); }

  CurlHttpClient http;

 private:
  static inline std::unique_ptr<ScopedTempFolder> serviceData_;
  static inline std::unique_ptr<services::testing::ServiceProcess> service_;
  ScopedEnvironment levelServer_;
  ScopedEnvironment backend_;
};

}  // namespace leapgrid::testing
