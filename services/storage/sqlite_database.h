// The SQLite storage: one file, write-ahead logging so that readers never
// wait for the writer, a busy wait for writers, and prepared statements kept
// per connection.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "services/storage/connection_pool.h"
#include "services/storage/database.h"

namespace leapgrid::services {

class SqliteConnection;

class SqliteDatabase : public Database {
 public:
  explicit SqliteDatabase(std::string file);
  ~SqliteDatabase() override;

  Dialect dialect() const override { return Dialect::SQLite; }
  // AUTOINCREMENT already follows the largest id written.
  void ResetIds(std::string_view) override {}

 protected:
  void RunOnce(Access access, const Work& work) override;

 private:
  std::string file_;
  std::mutex writeMutex_;
  std::unique_ptr<SqliteConnection> writer_;
  ConnectionPool<SqliteConnection> pool_;
};

}  // namespace leapgrid::services
