// Database: the services' storage, one interface over SQLite (a file in the
// data folder, the embedded default) and PostgreSQL (through libpq, when a
// database address is given).
//
// Every statement is prepared with its values bound as parameters: SQL text
// is always a constant of the code, never built from outside input. The SQL
// is written once, in the dialect both engines share, with `?` for each
// parameter (the PostgreSQL side numbers them). Work happens in
// transactions: Read for queries, Write for changes; a failure inside rolls
// the whole transaction back, so a refused request stores nothing.
//
// Several threads may use one Database at once; each transaction runs on a
// connection of its own from a small pool.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace leapgrid::services {

// A value bound to a parameter or read from a column.
using Value = std::variant<std::nullptr_t, int64_t, std::string>;

// A failed statement or connection. `constraint` is set when a UNIQUE or
// primary key constraint refused the change; `retryable` when the
// transaction lost a race with another (a serialization failure, a deadlock,
// a lock held past the wait) that running it again can win.
class DatabaseError : public std::runtime_error {
 public:
  explicit DatabaseError(const std::string& what, bool constraint = false, bool retryable = false)
      : std::runtime_error(what), constraint_(constraint), retryable_(retryable) {}
  bool constraint() const { return constraint_; }
  bool retryable() const { return retryable_; }

 private:
  bool constraint_;
  bool retryable_;
};

// The result of a query: column names and rows of values.
class Rows {
 public:
  std::vector<std::string> columns;
  std::vector<std::vector<Value>> rows;

  bool empty() const { return rows.empty(); }
  size_t size() const { return rows.size(); }
  // Typed reads of row `row`, column `column`; a null reads as 0 or "".
  int64_t Int(size_t row, size_t column) const;
  std::string Text(size_t row, size_t column) const;
  std::optional<std::string> OptionalText(size_t row, size_t column) const;
  // OptionalText that moves a text out (the cell is left empty): for a
  // reader that reads each cell once.
  std::optional<std::string> TakeOptionalText(size_t row, size_t column);
  bool IsNull(size_t row, size_t column) const;
};

enum class Dialect { SQLite, PostgreSQL };

// One open transaction.
class Session {
 public:
  virtual ~Session() = default;
  virtual Rows Query(std::string_view sql, const std::vector<Value>& params = {}) = 0;
  // Returns the number of rows changed.
  virtual int64_t Execute(std::string_view sql, const std::vector<Value>& params = {}) = 0;
  virtual Dialect dialect() const = 0;
};

class Database {
 public:
  using Work = std::function<void(Session&)>;

  virtual ~Database() = default;
  // Runs `work(Session&)` in a read transaction and returns what it returns.
  template <class F>
  std::invoke_result_t<F&, Session&> Read(F&& work) {
    return Run(Access::Read, work);
  }
  // Runs `work(Session&)` in a write transaction and returns what it
  // returns; an exception out of `work` rolls it back and is passed on.
  template <class F>
  std::invoke_result_t<F&, Session&> Write(F&& work) {
    return Run(Access::Write, work);
  }
  virtual Dialect dialect() const = 0;
  // The SQL of one auto-numbered integer primary key column in this dialect.
  std::string_view IdColumn() const;
  // Makes the next auto-numbered id of `table` follow its largest one (after
  // rows were written with their own ids, as an import does).
  virtual void ResetIds(std::string_view table) = 0;

  // How often a transaction that lost a race is run (from the start, so the
  // work must only touch the database), with a short growing random pause
  // between the runs.
  static constexpr int kAttempts = 30;

 protected:
  enum class Access { Read, Write };
  // One run of `work` in one transaction of the engine: begin, work, commit,
  // or roll back on any exception and pass it on.
  virtual void RunOnce(Access access, const Work& work) = 0;

 private:
  // A run that lost a race runs again, so only the last run's result counts.
  template <class F>
  std::invoke_result_t<F&, Session&> Run(Access access, F& work) {
    using Result = std::invoke_result_t<F&, Session&>;
    if constexpr (std::is_void_v<Result>) {
      RunWork(access, work);
    } else {
      std::optional<Result> result;
      RunWork(access, [&](Session& session) { result.emplace(work(session)); });
      return std::move(*result);
    }
  }
  void RunWork(Access access, const Work& work);
};

// The SQLite file's name inside the data folder.
inline constexpr const char* kSqliteFileName = "services.sqlite3";

// Opens the database: PostgreSQL when `url` is set (a libpq connection
// address, "postgresql://..."), else the SQLite file `sqliteFile` (created
// when missing, with write-ahead logging). Throws DatabaseError.
std::unique_ptr<Database> OpenDatabase(const std::string& url, const std::string& sqliteFile);

}  // namespace leapgrid::services
