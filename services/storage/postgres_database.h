// The PostgreSQL storage through libpq: a pool of connections, each with its
// statements prepared once under generated names, values sent as parameters.
// Writes are serializable; one that loses a serialization or deadlock race
// fails as retryable, and Database runs it again.
#pragma once

#include <string>

#include "services/storage/connection_pool.h"
#include "services/storage/database.h"

namespace leapgrid::services {

class PostgresConnection;

class PostgresDatabase : public Database {
 public:
  // `url`: a libpq connection address; it is never logged (it may hold a password).
  explicit PostgresDatabase(std::string url);
  ~PostgresDatabase() override;

  Dialect dialect() const override { return Dialect::PostgreSQL; }
  void ResetIds(std::string_view table) override;

 protected:
  void RunOnce(Access access, const Work& work) override;

 private:

  std::string url_;
  ConnectionPool<PostgresConnection> pool_;
};

// `sql` with each `?` outside quotes replaced by $1, $2, ...
std::string NumberParameters(std::string_view sql);

}  // namespace leapgrid::services
