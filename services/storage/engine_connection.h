// EngineConnection: one open connection of an engine (SQLite, PostgreSQL) as
// a transaction uses it, and the transaction frame both engines share:
// begin, the work on a Session over the connection, commit, or roll back on
// any exception and pass it on.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "services/storage/database.h"

namespace leapgrid::services {

class EngineConnection {
 public:
  virtual ~EngineConnection() = default;
  // A fixed statement of the connection itself (no parameters).
  virtual void Exec(const char* sql) = 0;
  // A prepared statement with its values; `changed`, when given, receives
  // the number of rows it changed.
  virtual Rows Run(std::string_view sql, const std::vector<Value>& params, int64_t* changed) = 0;
  virtual Dialect dialect() const = 0;
};

// Runs `work` in one transaction that `begin` opens on `connection`.
// `rollbackFailed` runs when the rollback after a failure fails too (the
// connection's state is then unknown), before the failure is passed on.
void RunTransaction(EngineConnection& connection, const char* begin, const Database::Work& work,
                    const std::function<void()>& rollbackFailed = {});

}  // namespace leapgrid::services
