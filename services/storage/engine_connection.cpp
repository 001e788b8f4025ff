/*
 * Runs a transaction's work through a short-lived session that forwards each statement to a
 * borrowed connection, then commits, or rolls back and rethrows.
 */
#include "services/storage/engine_connection.h"

namespace leapgrid::services {

namespace {

class ConnectionSession : public Session {
 public:
  explicit ConnectionSession(EngineConnection& connection) : connection_(connection) {}
  Rows Query(std::string_view sql, const std::vector<Value>& params) override {
    return connection_.Run(sql, params, nullptr);
  }
  int64_t Execute(std::string_view sql, const std::vector<Value>& params) override {
    int64_t changed = 0;
    connection_.Run(sql, params, &changed);
    return changed;
  }
  Dialect dialect() const override { return connection_.dialect(); }

 private:
  EngineConnection& connection_;
};

}  // namespace

void RunTransaction(EngineConnection& connection, const char* begin, const Database::Work& work,
                    const std::function<void()>& rollbackFailed) {
  // Outside the try: when this fails, there is no transaction to roll back.
  connection.Exec(begin);
  try {
    ConnectionSession session(connection);
    work(session);
    // Inside the try, so a failed commit is followed by a rollback too.
    connection.Exec("COMMIT");
  } catch (...) {
    try {
      connection.Exec("ROLLBACK");
    } catch (const DatabaseError&) {
      if (rollbackFailed) rollbackFailed();
    }
    // Passes on the first failure, even after a DatabaseError from the rollback.
    throw;
  }
}

}  // namespace leapgrid::services
