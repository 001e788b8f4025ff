// ServiceComponent: one part of leapgrid-services as the storage sees it: its
// name, its migrations and its tables. The level server is one; the backend
// and the statistics server add theirs (see services/README.md), and the
// program's commands (migrate at start-up, export, import, counts) go over the
// list of all of them.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "services/storage/database.h"
#include "services/storage/migrations.h"

namespace leapgrid::services {

struct ServiceComponent {
  std::string name;
  std::vector<Migration> migrations;
  // Every table of the component, parents before the tables that refer to them.
  std::vector<std::string> tables;
};

// Brings every component's schema up to date, in list order.
void MigrateAll(Database& database, const std::vector<ServiceComponent>& components);

// The whole database as one JSON document: a format tag, each component's
// schema version and every table's rows (column name -> value).
nlohmann::ordered_json ExportDatabase(Database& database, const std::vector<ServiceComponent>& components);

// Loads an export into a database whose tables are all empty, in one write
// transaction. Refuses (std::runtime_error, nothing written) a document of
// another format, a schema version that differs from this database's, a
// column the table does not have, or a value that is not a number, text or
// null.
void ImportDatabase(Database& database, const std::vector<ServiceComponent>& components,
                    const nlohmann::json& document);

// Rows per table, in component and table order.
std::vector<std::pair<std::string, int64_t>> CountRows(Database& database,
                                                       const std::vector<ServiceComponent>& components);

}  // namespace leapgrid::services
