// TestStorage: fresh storage for one test. SQLite in a temporary folder, or,
// when LEAPGRID_TEST_POSTGRES_URL names a PostgreSQL server (the test script
// services/testing/with_postgres.sh starts one), a schema of its own on that
// server, dropped afterwards. The same tests thereby run on both engines.
#pragma once

#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/scoped_temp_folder.h"
#include "services/storage/database.h"

namespace leapgrid::services::testing {

inline std::string PostgresServerUrl() {
  const char* url = std::getenv("LEAPGRID_TEST_POSTGRES_URL");
  return url ? url : "";
}

class TestStorage {
 public:
  TestStorage() {
    const std::string server = PostgresServerUrl();
    if (server.empty()) return;
    static std::atomic<int> counter{0};
    schema_ = fmt::format("test_{}_{}", ::getpid(), counter++);
    {
      auto admin = OpenDatabase(server, "");
      admin->Write([&](Session& session) { session.Execute(fmt::format("CREATE SCHEMA {}", schema_)); });
    }
    url_ = fmt::format("{}{}options=-c%20search_path%3D{}", server,
                       server.find('?') == std::string::npos ? "?" : "&", schema_);
  }
  ~TestStorage() {
    if (schema_.empty()) return;
    try {
      auto admin = OpenDatabase(PostgresServerUrl(), "");
      admin->Write([&](Session& session) { session.Execute(fmt::format("DROP SCHEMA {} CASCADE", schema_)); });
    } catch (const std::exception&) {
      // The server goes away with the test run anyway.
    }
  }
  TestStorage(const TestStorage&) = delete;
  TestStorage& operator=(const TestStorage&) = delete;

  bool postgres() const { return !url_.empty(); }
  const std::string& databaseUrl() const { return url_; }
  const std::filesystem::path& dataDir() const { return folder_.path(); }
  std::unique_ptr<Database> Open() const {
    return OpenDatabase(url_, (folder_.path() / kSqliteFileName).string());
  }
  // The storage options of a leapgrid-services command.
  std::vector<std::string> Arguments() const {
    std::vector<std::string> arguments{"--data-dir", folder_.path().string()};
    if (postgres()) {
      arguments.push_back("--database");
      arguments.push_back(url_);
    }
    return arguments;
  }

 private:
  ScopedTempFolder folder_{"leapgrid-services-test"};
  std::string schema_;
  std::string url_;
};

}  // namespace leapgrid::services::testing
