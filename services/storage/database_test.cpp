// The storage contract, on SQLite and (under services/testing/with_postgres.sh)
// on PostgreSQL alike.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "services/storage/migrations.h"
#include "services/storage/postgres_database.h"
#include "services/storage/test_storage.h"

namespace leapgrid::services {
namespace {

using testing::TestStorage;

// The tag column allows NULL, so the tests below can insert a body alone once both versions ran.
// Version 2 holds two statements, which also exercises the split at ";".
const std::vector<Migration> kTwoVersions{
    {1, "CREATE TABLE notes (id {id}, body TEXT NOT NULL UNIQUE, hits BIGINT NOT NULL DEFAULT 0)"},
    {2, "ALTER TABLE notes ADD COLUMN tag TEXT; CREATE INDEX notes_by_tag ON notes (tag)"},
};

// Refusal depends on the newest version listed: given only version 1 against a recorded 2, Migrate
// throws before it runs any migration.
TEST(Database, MigrationsRunOnceInOrderAndANewerSchemaIsRefused) {
  TestStorage storage;
  auto database = storage.Open();
  Migrate(*database, "notes", kTwoVersions);
  Migrate(*database, "notes", kTwoVersions);  // nothing left to do
  EXPECT_EQ(SchemaVersion(*database, "notes"), 2);
  database->Write([](Session& session) {
    session.Execute("INSERT INTO notes (body, tag) VALUES (?, ?)", {std::string("a"), std::string("t")});
  });
  // A program that only knows version 1 must not touch this schema.
  EXPECT_THROW(Migrate(*database, "notes", {kTwoVersions[0]}), DatabaseError);
  // Components are versioned apart.
  EXPECT_EQ(SchemaVersion(*database, "other"), 0);
}

TEST(Database, ValuesAreBoundNeverSpliced) {
  TestStorage storage;
  auto database = storage.Open();
  Migrate(*database, "notes", kTwoVersions);
  // Texts that could break or alter a statement if pasted into it, by closing the literal, adding
  // a condition or passing for a placeholder of either dialect. The last one checks that non-ASCII
  // text comes back unchanged.
  const std::vector<std::string> hostile{"x'); DROP TABLE notes; --", "?", "$1", "' OR '1'='1", "\"quoted\"",
                                         "\\", "汉字 and 😀"};
  database->Write([&](Session& session) {
    for (const std::string& text : hostile) session.Execute("INSERT INTO notes (body) VALUES (?)", {text});
  });
  database->Read([&](Session& session) {
    for (const std::string& text : hostile) {
      const Rows rows = session.Query("SELECT body FROM notes WHERE body = ?", {text});
      // Exactly one row: spliced in, "' OR '1'='1" would make the condition true for all seven
      // rows.
      ASSERT_EQ(rows.size(), 1u) << text;
      EXPECT_EQ(rows.Text(0, 0), text);
    }
    // A question mark inside a quoted literal is not a parameter.
    const Rows literal = session.Query("SELECT '?', ?", {int64_t{7}});
    EXPECT_EQ(literal.Text(0, 0), "?");
    EXPECT_EQ(literal.Int(0, 1), 7);
    EXPECT_EQ(session.Query("SELECT COUNT(*) FROM notes").Int(0, 0), static_cast<int64_t>(hostile.size()));
  });
}

TEST(Database, AFailedWriteLeavesNothingBehind) {
  TestStorage storage;
  auto database = storage.Open();
  Migrate(*database, "notes", kTwoVersions);
  // The insert succeeds before the throw, so only a rollback can remove its row. The exception is
  // not a DatabaseError and must still come out with its own type.
  EXPECT_THROW(database->Write([](Session& session) {
    session.Execute("INSERT INTO notes (body) VALUES (?)", {std::string("kept?")});
    throw std::runtime_error("refused");
  }),
               std::runtime_error);
  database->Write([](Session& session) { session.Execute("INSERT INTO notes (body) VALUES ('one')"); });
  try {
    // The first insert is valid on its own; the failure of the duplicate after it must take 'two'
    // away as well.
    database->Write([](Session& session) {
      session.Execute("INSERT INTO notes (body) VALUES ('two')");
      session.Execute("INSERT INTO notes (body) VALUES ('one')");
    });
    FAIL() << "a duplicate passed the UNIQUE column";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.constraint()) << e.what();
  }
  database->Read([](Session& session) {
    const Rows rows = session.Query("SELECT body FROM notes ORDER BY id");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.Text(0, 0), "one");
  });
  // The connections still work after the failures.
  database->Write([](Session& session) { EXPECT_EQ(session.Execute("UPDATE notes SET hits = 1"), 1); });
}

TEST(Database, ConcurrentWritersLoseNoUpdate) {
  TestStorage storage;
  auto database = storage.Open();
  Migrate(*database, "notes", kTwoVersions);
  database->Write([](Session& session) { session.Execute("INSERT INTO notes (body) VALUES ('counter')"); });
  constexpr int kThreads = 8;
  constexpr int kEach = 40;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        database->Write([](Session& session) {
          // Read and update belong to one transaction: if two threads both read 5 and both commit
          // 6, one hit is lost. One of them has to wait or be run again.
          const int64_t hits = session.Query("SELECT hits FROM notes WHERE body = 'counter'").Int(0, 0);
          session.Execute("UPDATE notes SET hits = ? WHERE body = 'counter'", {hits + 1});
        });
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  database->Read([](Session& session) {
    // 8 threads times 40 rounds make 320; one less means a lost update.
    EXPECT_EQ(session.Query("SELECT hits FROM notes").Int(0, 0), kThreads * kEach);
  });
}

// A transaction that lost a race (what a serialization failure or a stale
// snapshot raises) runs again from the start and only its last run counts,
// its changes and what it returns; any other failure is final at once.
TEST(Database, OnlyARaceLostRunsTheTransactionAgain) {
  TestStorage storage;
  auto database = storage.Open();
  Migrate(*database, "notes", kTwoVersions);
  struct Case {
    const char* what;
    int failingRuns;
    bool retryable;
    int expectedRuns;
    int64_t expectedRows;
  };
  // The last case would first succeed on run 36, so it is stopped at kAttempts, 30, with no row
  // stored.
  const Case cases[] = {
      {"lost twice, then won", 2, true, 3, 1},
      {"refused", 1, false, 1, 0},
      {"lost every time", Database::kAttempts + 5, true, Database::kAttempts, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    database->Write([](Session& session) { session.Execute("DELETE FROM notes"); });
    // Lives outside the transaction, so a rollback does not reset it and it counts every run.
    int runs = 0;
    const auto work = [&](Session& session) {
      ++runs;
      const std::string body = "run " + std::to_string(runs);
      session.Execute("INSERT INTO notes (body) VALUES (?)", {body});
      // Thrown after the insert, so a lost run would leave its row behind if it were not rolled
      // back. In the first case runs 1 and 2 throw, and run 3 returns "run 3", the one body
      // stored.
      if (runs <= c.failingRuns) throw DatabaseError("lost", false, c.retryable);
      return body;
    };
    if (c.expectedRows == 0) {
      EXPECT_THROW(database->Write(work), DatabaseError);
    } else {
      EXPECT_EQ(database->Write(work), "run " + std::to_string(c.expectedRuns));
    }
    EXPECT_EQ(runs, c.expectedRuns);
    database->Read([&](Session& session) {
      const Rows rows = session.Query("SELECT body FROM notes");
      ASSERT_EQ(static_cast<int64_t>(rows.size()), c.expectedRows);
      if (!rows.empty()) {
        EXPECT_EQ(rows.Text(0, 0), "run " + std::to_string(c.expectedRuns));
      }
    });
  }
  int reads = 0;
  // Reads are run again too: the first run throws, the second returns 2, and that is the answer
  // passed out.
  const int answered = database->Read([&](Session&) {
    if (++reads == 1) throw DatabaseError("stale", false, true);
    return reads;
  });
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(answered, 2);
}

TEST(Database, RowsReadNullsAsDefaults) {
  TestStorage storage;
  auto database = storage.Open();
  database->Read([](Session& session) {
    const Rows rows = session.Query("SELECT NULL, 42, 'text'");
    // A null and a stored 0 or "" look alike through Int and Text; IsNull and OptionalText tell
    // them apart.
    EXPECT_TRUE(rows.IsNull(0, 0));
    EXPECT_EQ(rows.Int(0, 0), 0);
    EXPECT_EQ(rows.Text(0, 0), "");
    EXPECT_FALSE(rows.OptionalText(0, 0).has_value());
    EXPECT_EQ(rows.Int(0, 1), 42);
    EXPECT_EQ(rows.Text(0, 2), "text");
  });
}

TEST(Database, ParametersAreNumberedOutsideQuotes) {
  // The quoted mark takes no number, so the second real parameter is $2 and not $3.
  EXPECT_EQ(NumberParameters("SELECT ? WHERE a = '?' AND b = ?"), "SELECT $1 WHERE a = '?' AND b = $2");
  // The doubled quote is an escaped quote within the literal, so the mark after it is still
  // quoted.
  EXPECT_EQ(NumberParameters("SELECT 'it''s ?', ?"), "SELECT 'it''s ?', $1");
}

}  // namespace
}  // namespace leapgrid::services
