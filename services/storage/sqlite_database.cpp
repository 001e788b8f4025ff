#include "services/storage/sqlite_database.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <map>
#include <mutex>

#include "services/storage/engine_connection.h"

namespace leapgrid::services {

namespace {

// Readers (the one writer has its own). Few: more would only crowd the
// processor and starve the writer, which every write waits for. Each has a
// small page cache; the operating system caches the file for all of them.
constexpr size_t kConnections = 12;
constexpr const char* kPageCache = "PRAGMA cache_size=-1024";
constexpr int kBusyMilliseconds = 10'000;

// Busy results that come back without the busy wait: a snapshot that went
// stale under another connection's write, or a log being recovered. Run again
// from the start, the transaction sees a fresh state. A plain busy result has
// waited kBusyMilliseconds already and is final.
bool Retryable(int extended) { return extended == SQLITE_BUSY_SNAPSHOT || extended == SQLITE_BUSY_RECOVERY; }

}  // namespace

class SqliteConnection : public EngineConnection {
 public:
  explicit SqliteConnection(const std::string& file) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw DatabaseError(fmt::format("cannot open {}: {}", file, message));
    }
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    Exec("PRAGMA foreign_keys=ON");
    Exec(kPageCache);
  }
  ~SqliteConnection() override {
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Prepared once like the others: a transaction begins and ends with two.
  void Exec(const char* sql) override { Run(sql, {}, nullptr); }

  Rows Run(std::string_view sql, const std::vector<Value>& params, int64_t* changed) override {
    sqlite3_stmt* statement = Prepare(sql);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (static_cast<size_t>(sqlite3_bind_parameter_count(statement)) != params.size()) {
      throw DatabaseError(fmt::format("{} parameters given for: {}", params.size(), sql));
    }
    for (size_t i = 0; i < params.size(); ++i) {
      const int index = static_cast<int>(i) + 1;
      const Value& value = params[i];
      if (const auto* number = std::get_if<int64_t>(&value)) {
        sqlite3_bind_int64(statement, index, *number);
      } else if (const auto* text = std::get_if<std::string>(&value)) {
        sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
      } else {
        sqlite3_bind_null(statement, index);
      }
    }
    Rows rows;
    const int columns = sqlite3_column_count(statement);
    rows.columns.reserve(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) rows.columns.emplace_back(sqlite3_column_name(statement, c));
    for (;;) {
      const int step = sqlite3_step(statement);
      if (step == SQLITE_DONE) break;
      if (step != SQLITE_ROW) {
        const int extended = sqlite3_extended_errcode(db_);
        const bool constraint =
            extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY;
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_reset(statement);
        throw DatabaseError(message, constraint, Retryable(extended));
      }
      std::vector<Value>& row = rows.rows.emplace_back();
      row.reserve(static_cast<size_t>(columns));
      for (int c = 0; c < columns; ++c) {
        switch (sqlite3_column_type(statement, c)) {
          case SQLITE_INTEGER:
            row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(statement, c)));
            break;
          case SQLITE_NULL:
            row.emplace_back(nullptr);
            break;
          default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            row.emplace_back(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, c))));
          }
        }
      }
    }
    if (changed) *changed = sqlite3_changes64(db_);
    sqlite3_reset(statement);
    return rows;
  }

  Dialect dialect() const override { return Dialect::SQLite; }

 private:
  sqlite3_stmt* Prepare(std::string_view sql) {
    if (const auto it = statements_.find(sql); it != statements_.end()) return it->second;
    const std::string key(sql);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr) != SQLITE_OK) {
      throw DatabaseError(fmt::format("{}: {}", sqlite3_errmsg(db_), key));
    }
    statements_.emplace(key, statement);
    return statement;
  }

  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

namespace {

// SQLite counts its allocations under one process-wide mutex, which every
// reader thread then queues on; nothing here reads those counts. The switch
// only takes before SQLite's first use in the process.
void TurnOffMemoryStatistics() {
  static std::once_flag once;
  std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

}  // namespace

SqliteDatabase::SqliteDatabase(std::string file)
    : file_((TurnOffMemoryStatistics(), std::move(file))),
      pool_(kConnections, [this] { return std::make_unique<SqliteConnection>(file_); }) {
  // Opens the file once now so that a bad path fails at start-up.
  Read([](Session&) {});
}

SqliteDatabase::~SqliteDatabase() = default;

// SQLite has one writer at a time, so this process writes through one
// connection of its own, queued on a mutex: SQLite's busy wait sleeps in
// growing steps, and writers waiting among readers for a pooled connection
// would starve. IMMEDIATE takes the write lock at once, so a writer of
// another process never deadlocks with this one on an upgrade from a read.
// A failed rollback leaves SQLite's own automatic rollback in place.
void SqliteDatabase::RunOnce(Access access, const Work& work) {
  if (access == Access::Read) {
    auto connection = pool_.Acquire();
    RunTransaction(*connection, "BEGIN", work);
    return;
  }
  std::lock_guard lock(writeMutex_);
  if (!writer_) writer_ = std::make_unique<SqliteConnection>(file_);
  RunTransaction(*writer_, "BEGIN IMMEDIATE", work);
}

}  // namespace leapgrid::services
