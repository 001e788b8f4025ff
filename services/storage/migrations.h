// Schema versions and migrations, per component of the services.
//
// Each part of leapgrid-services (the level server, and later the backend
// and the statistics server) owns its tables and lists its migrations under
// its own component name. Migrate applies, in one write transaction, the
// migrations of a component above its recorded version, in order, and
// records the new version in "schema_versions". A database whose version is
// above the newest migration the program knows is refused: an older program
// must not write a newer schema.
//
// Migration SQL is the shared dialect; "{id}" stands for an auto-numbered
// integer primary key column. Statements are separated by ";".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/storage/database.h"

namespace leapgrid::services {

struct Migration {
  int version = 0;
  std::string sql;
};

// Throws DatabaseError (the schema is left as it was).
void Migrate(Database& database, std::string_view component, const std::vector<Migration>& migrations);

// The version recorded for `component`, 0 when none.
int SchemaVersion(Database& database, std::string_view component);

}  // namespace leapgrid::services
