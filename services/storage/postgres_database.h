// The PostgreSQL storage through libpq: a pool of connections, each with its
// statements prepared once under generated names, values sent as parameters.
// Writes are serializable; one that loses a serialization or deadlock race
// is run again from the start (the work must only touch the database).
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

  void Read(const Work& work) override;
  void Write(const Work& work) override;
  Dialect dialect() const override { return Dialect::PostgreSQL; }
  void ResetIds(std::string_view table) override;

 private:
  void Run(const char* begin, const Work& work);

  std::string url_;
  ConnectionPool<PostgresConnection> pool_;
};

// `sql` with each `?` outside quotes replaced by $1, $2, ...
std::string NumberParameters(std::string_view sql);

}  // namespace leapgrid::services
