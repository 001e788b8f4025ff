/*
 * Brings a component's tables up to the newest version listed and records that number. Version
 * table, version check, statements and the new record share one write transaction, so a failure at
 * any step undoes the whole upgrade. On PostgreSQL the lock is taken before the version is read,
 * since two instances could otherwise both start from the same old version.
 */
#include "services/storage/migrations.h"

#include <fmt/format.h>

namespace leapgrid::services {

namespace {

// Any fixed key: instances starting together on one PostgreSQL migrate one after another.
constexpr const char* kPostgresMigrationLock = "SELECT pg_advisory_xact_lock(7710001)";

void CreateVersionTable(Session& session) {
  session.Execute(
      "CREATE TABLE IF NOT EXISTS schema_versions (component TEXT PRIMARY KEY, version BIGINT NOT NULL)");
}

int VersionIn(Session& session, std::string_view component) {
  const Rows rows = session.Query("SELECT version FROM schema_versions WHERE component = ?", {std::string(component)});
  return rows.empty() ? 0 : static_cast<int>(rows.Int(0, 0));
}

std::vector<std::string> Statements(const std::string& sql, std::string_view idColumn) {
  std::vector<std::string> statements;
  size_t start = 0;
  while (start < sql.size()) {
    // A plain cut at each ";", so a migration must not hold one inside a quoted text or a trigger
    // body.
    size_t end = sql.find(';', start);
    if (end == std::string::npos) end = sql.size();
    std::string statement = sql.substr(start, end - start);
    for (size_t at = statement.find("{id}"); at != std::string::npos; at = statement.find("{id}", at)) {
      statement.replace(at, 4, idColumn);
    }
    // Drops blank pieces: "A; B;\n" gives "A" and " B", and the line break left over is not run.
    if (statement.find_first_not_of(" \t\r\n") != std::string::npos) statements.push_back(std::move(statement));
    start = end + 1;
  }
  return statements;
}

}  // namespace

void Migrate(Database& database, std::string_view component, const std::vector<Migration>& migrations) {
  // The last entry is taken as the highest, which the order check in the loop below enforces.
  const int newest = migrations.empty() ? 0 : migrations.back().version;
  database.Write([&](Session& session) {
    if (session.dialect() == Dialect::PostgreSQL) session.Query(kPostgresMigrationLock);
    CreateVersionTable(session);
    const int current = VersionIn(session, component);
    if (current > newest) {
      throw DatabaseError(fmt::format("the {} schema is version {}, newer than this program's {}", component, current,
                                      newest));
    }
    int previous = 0;
    for (const Migration& migration : migrations) {
      // Comes before the skip, so entries already applied are checked too. Versions must rise from
      // at least 1, but gaps are allowed: 1, 3 passes and 2, 2 throws.
      if (migration.version <= previous) throw DatabaseError(fmt::format("{} migrations out of order", component));
      previous = migration.version;
      if (migration.version <= current) continue;
      for (const std::string& statement : Statements(migration.sql, database.IdColumn())) session.Execute(statement);
    }
    if (newest > current) {
      session.Execute(
          "INSERT INTO schema_versions (component, version) VALUES (?, ?) "
          "ON CONFLICT (component) DO UPDATE SET version = excluded.version",
          {std::string(component), static_cast<int64_t>(newest)});
    }
  });
}

int SchemaVersion(Database& database, std::string_view component) {
  int version = 0;
  // A write transaction even for a lookup, because the table is created when missing.
  database.Write([&](Session& session) {
    CreateVersionTable(session);
    version = VersionIn(session, component);
  });
  return version;
}

}  // namespace leapgrid::services
