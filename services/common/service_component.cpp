/*
 * Moves the tables of a set of components between a database and one JSON document, and migrates
 * and counts them. The component list decides which tables take part and in what order.
 * ExportDatabase records each component's schema version beside its rows, and ImportDatabase
 * accepts the document only where those versions equal the database's own and the tables are
 * empty, so MigrateAll has to run before either.
 */
#include "services/common/service_component.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <stdexcept>

namespace leapgrid::services {

namespace {

// Both values are written by the export and compared by the import, so changing either makes
// existing exports unreadable.
constexpr const char* kFormat = "leapgrid-services export";
constexpr int kFormatVersion = 1;

// Table names come from the components (constants of the code), never from
// the document; they still go through this check before they enter SQL text.
const std::string& CheckedTable(const std::string& table) {
  // all_of is true for an empty string, hence the separate test. Digits and capitals fail too:
  // "level_stats" passes, "stats2" throws.
  const bool ok = !table.empty() && std::all_of(table.begin(), table.end(), [](char c) {
    return c == '_' || (c >= 'a' && c <= 'z');
  });
  if (!ok) throw std::runtime_error(fmt::format("bad table name {}", table));
  return table;
}

// What is neither an integer nor a text becomes JSON null, which FromJson turns back into a null
// value.
nlohmann::ordered_json ToJson(const Value& value) {
  if (const auto* number = std::get_if<int64_t>(&value)) return *number;
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return nullptr;
}

// 5, "5" and null are accepted; 5.0 and true throw, since neither counts as a JSON integer.
// `where` names the table and column in the message.
Value FromJson(const nlohmann::json& value, const std::string& where) {
  if (value.is_null()) return nullptr;
  if (value.is_number_integer()) return value.get<int64_t>();
  if (value.is_string()) return value.get<std::string>();
  throw std::runtime_error(fmt::format("{}: a value must be an integer, a text or null", where));
}

}  // namespace

void MigrateAll(Database& database, const std::vector<ServiceComponent>& components) {
  for (const ServiceComponent& component : components) Migrate(database, component.name, component.migrations);
}

nlohmann::ordered_json ExportDatabase(Database& database, const std::vector<ServiceComponent>& components) {
  nlohmann::ordered_json document;
  document["format"] = kFormat;
  document["version"] = kFormatVersion;
  document["schema"] = nlohmann::ordered_json::object();
  document["tables"] = nlohmann::ordered_json::object();
  database.Read([&](Session& session) {
    for (const ServiceComponent& component : components) {
      const Rows version =
          session.Query("SELECT version FROM schema_versions WHERE component = ?", {component.name});
      // A component without a recorded version is exported as 0, and the import reads a missing
      // row the same way, so the two compare equal.
      document["schema"][component.name] = version.empty() ? 0 : version.Int(0, 0);
      for (const std::string& table : component.tables) {
        // Sorting by the first column keeps the row order steady between exports, as long as that
        // column is unique.
        const Rows rows = session.Query(fmt::format("SELECT * FROM {} ORDER BY 1", CheckedTable(table)));
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& row : rows.rows) {
          nlohmann::ordered_json object;
          for (size_t c = 0; c < rows.columns.size(); ++c) object[rows.columns[c]] = ToJson(row[c]);
          list.push_back(std::move(object));
        }
        document["tables"][table] = std::move(list);
      }
    }
  });
  return document;
}

void ImportDatabase(Database& database, const std::vector<ServiceComponent>& components,
                    const nlohmann::json& document) {
  // A document without these fields falls back to "" and 0 and is refused here; a missing "schema"
  // or "tables" makes at() throw below.
  if (!document.is_object() || document.value("format", "") != kFormat ||
      document.value("version", 0) != kFormatVersion) {
    throw std::runtime_error(fmt::format("not a {} document of version {}", kFormat, kFormatVersion));
  }
  const nlohmann::json& schema = document.at("schema");
  const nlohmann::json& tables = document.at("tables");
  std::vector<std::string> withIds;
  database.Write([&](Session& session) {
    for (const ServiceComponent& component : components) {
      const Rows version =
          session.Query("SELECT version FROM schema_versions WHERE component = ?", {component.name});
      const int64_t current = version.empty() ? 0 : version.Int(0, 0);
      // The versions must be equal, not merely compatible: rows are inserted as they stand, with
      // no migration of older data.
      if (!schema.contains(component.name) || schema.at(component.name) != current) {
        throw std::runtime_error(fmt::format("the export's {} schema is not version {}", component.name, current));
      }
      for (const std::string& table : component.tables) {
        // The condition matches no row; the query is run for its column names. CheckedTable throws
        // here on a bad name, which covers the later statements that use `table` directly.
        const Rows shape = session.Query(fmt::format("SELECT * FROM {} WHERE 1 = 0", CheckedTable(table)));
        // Import never merges: a single existing row stops it, so imported keys cannot collide
        // with earlier data.
        if (session.Query(fmt::format("SELECT 1 FROM {} LIMIT 1", table)).size() != 0) {
          throw std::runtime_error(fmt::format("table {} is not empty", table));
        }
        if (std::find(shape.columns.begin(), shape.columns.end(), "id") != shape.columns.end()) {
          withIds.push_back(table);
        }
        // A table absent from the document stays empty, and document tables that no component
        // lists are ignored.
        if (!tables.contains(table)) continue;
        for (const nlohmann::json& row : tables.at(table)) {
          if (!row.is_object()) throw std::runtime_error(fmt::format("{}: a row must be an object", table));
          std::vector<std::string> columns;
          std::vector<Value> values;
          for (const auto& [key, value] : row.items()) {
            // Only the table's own column names reach the SQL text.
            const auto known = std::find(shape.columns.begin(), shape.columns.end(), key);
            if (known == shape.columns.end()) throw std::runtime_error(fmt::format("{} has no column {}", table, key));
            // Names and values are appended in the same pass, so position i in one belongs to
            // position i in the other, whatever order the keys have. A column the row leaves out
            // gets the table's default.
            columns.push_back(*known);
            values.push_back(FromJson(value, fmt::format("{}.{}", table, key)));
          }
          // An empty object has nothing to insert and would produce an INSERT without columns.
          if (columns.empty()) continue;
          std::string names = fmt::format("{}", fmt::join(columns, ", "));
          std::string marks;
          // One placeholder per column: three columns give "?, ?, ?". The values are bound and
          // never become part of the SQL text.
          for (size_t i = 0; i < columns.size(); ++i) marks += i == 0 ? "?" : ", ?";
          session.Execute(fmt::format("INSERT INTO {} ({}) VALUES ({})", table, names, marks), values);
        }
      }
    }
  });
  // The rows brought their own ids, so the id handling follows once they are all in. It covers
  // each table with an "id" column, including those the document left out.
  for (const std::string& table : withIds) database.ResetIds(table);
}

// Counts come in component order, then in each component's table order.
std::vector<std::pair<std::string, int64_t>> CountRows(Database& database,
                                                       const std::vector<ServiceComponent>& components) {
  std::vector<std::pair<std::string, int64_t>> counts;
  database.Read([&](Session& session) {
    for (const ServiceComponent& component : components) {
      for (const std::string& table : component.tables) {
        const Rows rows = session.Query(fmt::format("SELECT COUNT(*) FROM {}", CheckedTable(table)));
        counts.emplace_back(table, rows.Int(0, 0));
      }
    }
  });
  return counts;
}

}  // namespace leapgrid::services
