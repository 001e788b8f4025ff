/*
 * Tests schema migration, export and import through a small made-up "shop" component, and the
 * write throttle through the real "common" one. Each test opens its own TestStorage and migrates
 * it first, because the inserts and the throttle need their tables. The import tests take a filled
 * source database, export it, and load the document into freshly migrated, empty targets. The
 * throttle test passes the time in as a number, so it never waits for a window to end.
 */
#include <gtest/gtest.h>

#include "services/common/service_component.h"
#include "services/common/throttle.h"
#include "services/storage/test_storage.h"

namespace leapgrid::services {
namespace {

using testing::TestStorage;

// Built during static initialization. That works because CommonMigrations() keeps its list in a
// function-local static, which is constructed on first call.
const std::vector<ServiceComponent> kComponents{
    {"common", CommonMigrations(), {"throttle"}},
    {"shop",
     {{1, "CREATE TABLE items (id {id}, name TEXT NOT NULL, price BIGINT); "
          "CREATE TABLE sales (item_id BIGINT NOT NULL, buyer TEXT)"}},
     {"items", "sales"}},
};

void Fill(Database& database) {
  database.Write([](Session& session) {
    // The data covers what JSON must carry unharmed: non-ASCII text, embedded quotes and NULL in a
    // number column. The ids are left to the database, and the sales rows refer to 1 and 2.
    session.Execute("INSERT INTO items (name, price) VALUES ('sword', 10), ('汉字 \"q\"', NULL)");
    session.Execute("INSERT INTO sales (item_id, buyer) VALUES (1, 'ann'), (2, NULL)");
  });
}

TEST(ServiceComponents, ExportThenImportGivesTheSameDatabase) {
  TestStorage from;
  auto source = from.Open();
  MigrateAll(*source, kComponents);
  Fill(*source);
  const auto exported = ExportDatabase(*source, kComponents);
  EXPECT_EQ(exported["tables"]["items"].size(), 2u);

  TestStorage to;
  auto target = to.Open();
  MigrateAll(*target, kComponents);
  // Going through text and a plain json, which sorts its keys, means the import cannot depend on
  // the column order of the export.
  ImportDatabase(*target, kComponents, nlohmann::json::parse(exported.dump()));
  EXPECT_EQ(ExportDatabase(*target, kComponents), exported);
  // New rows continue after the imported ids.
  target->Write([](Session& session) {
    // Ids 1 and 2 came in with the import, so the next generated id must be 3 and not collide with
    // them.
    EXPECT_EQ(session.Query("INSERT INTO items (name) VALUES ('new') RETURNING id").Int(0, 0), 3);
  });
}

TEST(ServiceComponents, ImportRefusesWhatItCannotLoadAndWritesNothing) {
  TestStorage from;
  auto source = from.Open();
  MigrateAll(*source, kComponents);
  Fill(*source);
  const nlohmann::json good = nlohmann::json::parse(ExportDatabase(*source, kComponents).dump());

  struct Case {
    const char* name;
    std::function<void(nlohmann::json&)> spoil;
  };
  // Each case spoils a fresh copy of a good document in one place. The sales cases break a table
  // that follows items in the list, so sound rows stand before the bad one and the zero counts
  // below show that none of them stayed.
  const std::vector<Case> cases{
      {"another format", [](nlohmann::json& d) { d["format"] = "something else"; }},
      {"another schema version", [](nlohmann::json& d) { d["schema"]["shop"] = 2; }},
      {"an unknown column", [](nlohmann::json& d) { d["tables"]["items"][0]["evil); DROP TABLE items; --"] = 1; }},
      {"a value that is an object", [](nlohmann::json& d) { d["tables"]["sales"][0]["buyer"] = {{"a", 1}}; }},
      {"a row that is not an object", [](nlohmann::json& d) { d["tables"]["sales"][1] = 5; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestStorage to;
    auto target = to.Open();
    MigrateAll(*target, kComponents);
    nlohmann::json document = good;
    c.spoil(document);
    EXPECT_THROW(ImportDatabase(*target, kComponents, document), std::exception);
    for (const auto& [table, rows] : CountRows(*target, kComponents)) EXPECT_EQ(rows, 0) << table;
  }
  // Importing over rows already there is refused too.
  EXPECT_THROW(ImportDatabase(*source, kComponents, good), std::runtime_error);
}

TEST(Throttle, CountsUpToTheLimitPerWindowAndPlayer) {
  TestStorage storage;
  auto database = storage.Open();
  MigrateAll(*database, kComponents);
  const ThrottleRule rule{"post", 3, 60};
  auto count = [&](const char* player, int64_t now) {
    bool allowed = false;
    database->Write([&](Session& session) { allowed = ThrottleCount(session, player, rule, now); });
    return allowed;
  };
  // 6000 is a multiple of 60, so this window covers 6000 to 6059 and the next begins at 6060.
  const int64_t start = 6000;  // the start of a window
  EXPECT_TRUE(count("ann", start));
  EXPECT_TRUE(count("ann", start + 10));
  EXPECT_TRUE(count("ann", start + 59));
  // The fourth hit is refused but still stored, since this helper does not roll back; Ann's count
  // is 4 when ThrottleAllows looks.
  EXPECT_FALSE(count("ann", start + 59));
  EXPECT_TRUE(count("bob", start + 59));  // each player has their own count
  database->Read([&](Session& session) {
    EXPECT_FALSE(ThrottleAllows(session, "ann", rule, start + 30));
    EXPECT_TRUE(ThrottleAllows(session, "ann", rule, start + 60));
  });
  EXPECT_TRUE(count("ann", start + 60));  // a new window starts afresh
}

}  // namespace
}  // namespace leapgrid::services
