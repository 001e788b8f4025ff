// The fixture of the level server's integration tests: fresh storage (SQLite,
// or PostgreSQL under services/testing/with_postgres.sh), the real program
// serving it on a free port, and a plain client.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/app/level_test_client.h"
#include "services/app/service_components.h"
#include "services/app/service_process.h"
#include "services/common/service_component.h"
#include "services/levels/level_schema.h"
#include "services/storage/test_storage.h"

namespace leapgrid::services::testing {

class LevelServerTest : public ::testing::Test {
 protected:
  // Starts the program, with `extra` options for `serve`.
  void Start(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> arguments = storage.Arguments();
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    service = std::make_unique<ServiceProcess>(arguments);
    client = std::make_unique<LevelTestClient>(service->port());
  }
  void SetUp() override { Start(); }

  // The uploaded level's id; fails the test when the upload is refused.
  int UploadGolden(const std::string& name, const std::string& creator) {
    const Envelope answer = client->Post("set_level", Upload(LoadGolden(name), creator), creator);
    EXPECT_EQ(answer.type, 0) << answer.payload;
    return answer.type == 0 ? answer.json().at("Id").get<int>() : 0;
  }
  nlohmann::json Level(int id) {
    const Envelope answer = client->Get("get_level_by_id?id=" + std::to_string(id));
    EXPECT_EQ(answer.type, 0) << answer.payload;
    return answer.type == 0 ? answer.json() : nlohmann::json();
  }
  // Everything stored, for "nothing changed" checks.
  nlohmann::ordered_json Snapshot() { return ExportDatabase(*storage.Open(), app::AllComponents()); }
  // Runs an operator command of the program on this storage.
  int Command(std::vector<std::string> arguments, std::string* out = nullptr) {
    const std::vector<std::string> storageArguments = storage.Arguments();
    arguments.insert(arguments.end(), storageArguments.begin(), storageArguments.end());
    return RunServices(arguments, out);
  }

  TestStorage storage;
  std::unique_ptr<ServiceProcess> service;
  std::unique_ptr<LevelTestClient> client;
};

}  // namespace leapgrid::services::testing
