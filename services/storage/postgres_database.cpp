/*
 * Runs the services' SQL on PostgreSQL in transactions that either commit whole or fail with a
 * DatabaseError. RunOnce borrows a connection from the pool, revives it if the link was lost, and
 * hands it to RunTransaction with the BEGIN that fits the access. Within a transaction, Run turns
 * each SQL text into a named prepared statement on first use and converts the text results back
 * into integers, strings and nulls. The statement names belong to one server session, so the cache
 * must be emptied whenever that session is replaced. Server errors pass through Check, which marks
 * the ones worth a new attempt.
 */
#include "services/storage/postgres_database.h"

#include <fmt/format.h>
#include <libpq-fe.h>

#include <map>

#include "services/storage/engine_connection.h"

namespace leapgrid::services {

namespace {

constexpr size_t kConnections = 16;
// Column type ids of PostgreSQL's catalogue (pg_type.h): these read as integers.
constexpr Oid kBoolOid = 16;
constexpr Oid kInt8Oid = 20;
constexpr Oid kInt2Oid = 21;
constexpr Oid kInt4Oid = 23;

// SQLSTATE classes the code acts on.
constexpr std::string_view kUniqueViolation = "23505";
constexpr std::string_view kSerializationFailure = "40001";
constexpr std::string_view kDeadlock = "40P01";

// libpq prints notices to stderr by default; this drops them.
void IgnoreNotice(void*, const char*) {}

}  // namespace

// Walks the text once and counts up at each unquoted mark: "a = ? AND b = '?' AND c = ?" becomes
// "a = $1 AND b = '?' AND c = $2". A doubled quote inside a literal flips the flag twice, so the
// scan is still inside the literal after it.
std::string NumberParameters(std::string_view sql) {
  std::string out;
  out.reserve(sql.size() + 16);
  int number = 0;
  bool quoted = false;
  for (const char c : sql) {
    if (c == '\'') quoted = !quoted;
    if (c == '?' && !quoted) {
      out += fmt::format("${}", ++number);
    } else {
      out += c;
    }
  }
  return out;
}

class PostgresConnection : public EngineConnection {
 public:
  explicit PostgresConnection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
    if (conn_ == nullptr || PQstatus(conn_) != CONNECTION_OK) {
      // PQerrorMessage points into the connection, so the text is copied before PQfinish frees it.
      // The destructor does not run when a constructor throws, so the handle is closed here.
      const std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
      PQfinish(conn_);
      // The address is left out: it may hold a password.
      throw DatabaseError(fmt::format("cannot connect to PostgreSQL: {}", message));
    }
    PQsetNoticeProcessor(conn_, IgnoreNotice, nullptr);
  }
  ~PostgresConnection() override { PQfinish(conn_); }
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  // Reconnects a connection the server dropped; its prepared statements are gone with it.
  void Heal() {
    // This is libpq's last known state and sends nothing to the server, so a drop that libpq has
    // not noticed yet passes here and shows up as a failed statement.
    if (PQstatus(conn_) == CONNECTION_OK) return;
    // Must go together with the reset: a kept entry would make Run execute a name the new session
    // does not know. Numbering then starts again at s1, which is free there.
    statements_.clear();
    PQreset(conn_);
    if (PQstatus(conn_) != CONNECTION_OK) throw DatabaseError("lost the connection to PostgreSQL");
  }

  // Sends the text as it stands, without preparing it or numbering its marks, so it takes no
  // parameters.
  void Exec(const char* sql) override {
    PGresult* result = PQexec(conn_, sql);
    Check(result, sql);
    PQclear(result);
  }

  Rows Run(std::string_view sql, const std::vector<Value>& params, int64_t* changed) override {
    const std::string& name = Prepare(sql, params.size());
    // Sized in full before the loop because values keeps pointers into these strings; growing the
    // vector could move them.
    std::vector<std::string> texts(params.size());
    // An entry left at nullptr is sent as SQL NULL, which is how a null Value gets through.
    std::vector<const char*> values(params.size(), nullptr);
    for (size_t i = 0; i < params.size(); ++i) {
      if (const auto* number = std::get_if<int64_t>(&params[i])) {
        texts[i] = std::to_string(*number);
        values[i] = texts[i].c_str();
      } else if (const auto* text = std::get_if<std::string>(&params[i])) {
        values[i] = text->c_str();
      }
    }
    PGresult* result = PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()), values.data(), nullptr,
                                      nullptr, 0);
    Check(result, sql);
    Rows rows;
    const int columns = PQnfields(result);
    rows.columns.reserve(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) rows.columns.emplace_back(PQfname(result, c));
    const int count = PQntuples(result);
    rows.rows.reserve(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r) {
      std::vector<Value>& row = rows.rows.emplace_back();
      row.reserve(static_cast<size_t>(columns));
      for (int c = 0; c < columns; ++c) {
        // Asked first because PQgetvalue gives an empty string for NULL, which would look like
        // real empty text.
        if (PQgetisnull(result, r, c)) {
          row.emplace_back(nullptr);
          continue;
        }
        const char* text = PQgetvalue(result, r, c);
        const Oid type = PQftype(result, c);
        // Results arrive as text, so the column type decides the conversion. Types not listed
        // here, such as numeric, stay strings.
        if (type == kInt8Oid || type == kInt4Oid || type == kInt2Oid) {
          row.emplace_back(static_cast<int64_t>(std::stoll(text)));
        } else if (type == kBoolOid) {
          // The text form of a boolean is "t" or "f"; it becomes 1 or 0, so callers read it as an
          // integer.
          row.emplace_back(static_cast<int64_t>(text[0] == 't' ? 1 : 0));
        } else {
          row.emplace_back(std::string(text, static_cast<size_t>(PQgetlength(result, r, c))));
        }
      }
    }
    if (changed) {
      // PQcmdTuples gives an empty string for commands that have no row count, such as CREATE
      // TABLE; those report 0.
      const char* tuples = PQcmdTuples(result);
      *changed = (tuples && *tuples) ? std::stoll(tuples) : 0;
    }
    PQclear(result);
    return rows;
  }

  Dialect dialect() const override { return Dialect::PostgreSQL; }

 private:
  // The returned reference stays valid while other statements are added, since map nodes do not
  // move; only the clear in Heal ends it.
  const std::string& Prepare(std::string_view sql, size_t count) {
    const auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    // Entries are never removed singly, so the size plus one is a name not yet used in this
    // session: the third statement is s3.
    std::string name = fmt::format("s{}", statements_.size() + 1);
    const std::string numbered = NumberParameters(sql);
    PGresult* result = PQprepare(conn_, name.c_str(), numbered.c_str(), static_cast<int>(count), nullptr);
    Check(result, sql);
    PQclear(result);
    // Stored only after the server accepted it, so a statement that failed to prepare is tried
    // afresh next time.
    return statements_.emplace(std::string(sql), std::move(name)).first->second;
  }

  // Returns with the result still owned by the caller, or clears it and throws; callers therefore
  // call PQclear only after a successful check. A null result counts as a failure, with an empty
  // code.
  void Check(PGresult* result, std::string_view sql) {
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    // Copied: the field lives in the result, which is cleared below.
    const std::string code = state ? state : "";
    const std::string message = fmt::format("{} ({})", PQresultErrorMessage(result), sql);
    PQclear(result);
    // The two flags tell callers of a duplicate key and of a lost race that a new run of the whole
    // transaction may win.
    throw DatabaseError(message, code == kUniqueViolation, code == kSerializationFailure || code == kDeadlock);
  }

  PGconn* conn_;
  // Keyed by the SQL as callers write it, with its question marks. The transparent comparison lets
  // a string_view be looked up without building a string.
  std::map<std::string, std::string, std::less<>> statements_;
};

PostgresDatabase::PostgresDatabase(std::string url)
    : url_(std::move(url)), pool_(kConnections, [this] { return std::make_unique<PostgresConnection>(url_); }) {
  // An empty transaction forces a first connection, so a wrong address fails here and not at the
  // first request.
  Read([](Session&) {});
}

PostgresDatabase::~PostgresDatabase() = default;

// Reads see one snapshot for the whole transaction (an export sees one state
// of every table). Writes are serializable, like SQLite's single writer: a
// read-then-write (a vote, a count) can never lose an update to a concurrent
// one; the loser fails with a serialization error and is run again.
void PostgresDatabase::RunOnce(Access access, const Work& work) {
  const char* begin = access == Access::Read ? "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"
                                             : "BEGIN ISOLATION LEVEL SERIALIZABLE";
  auto connection = pool_.Acquire();
  try {
    // Done before BEGIN, since a reset in the middle of a transaction would lose its earlier
    // statements.
    connection->Heal();
  } catch (const DatabaseError&) {
    connection.Discard();
    throw;
  }
  RunTransaction(*connection, begin, work, [&connection] { connection.Discard(); });
}

void PostgresDatabase::ResetIds(std::string_view table) {
  for (const char c : table) {
    // Only lower-case letters and underscores pass, so the name cannot end the quoted literal or
    // add SQL; digits and capitals are refused.
    if (!(c == '_' || (c >= 'a' && c <= 'z'))) throw DatabaseError(fmt::format("bad table name {}", table));
  }
  // The table name is a constant of the code, checked above; it cannot be a parameter.
  const std::string sql = fmt::format(
      "SELECT setval(pg_get_serial_sequence('{0}', 'id'), COALESCE(MAX(id), 0) + 1, false) FROM {0}", table);
  // setval changes the sequence and is refused in a read-only transaction, so this SELECT runs as
  // a write. With a largest id of 41 the next one is 42; an empty table starts at 1.
  Write([&](Session& session) { session.Query(sql); });
}

}  // namespace leapgrid::services
