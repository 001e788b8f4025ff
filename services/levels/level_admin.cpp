/*
 * Carries out the operator's commands directly on the level tables. Edits and removals look for
 * their row inside the same Database::Write that changes it, and throw from there when it is
 * missing, so a half-done change is not kept. Collection commands share the title check and
 * WriteLevels, which replaces a collection's level list as a whole. The schema declares no foreign
 * keys, so the removals here delete dependent rows and adjust the creator's stored totals
 * themselves.
 */
#include "services/levels/level_admin.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "level/compress_string.h"
#include "platform/base/date_time.h"
#include "services/common/text_rules.h"
#include "services/levels/level_limits.h"

namespace leapgrid::services::levels {

namespace {

// An absent title passes, and so does an empty one; the callers refuse an empty main title
// themselves. The limit counts code points, so 40 Chinese characters fit although they take 120
// bytes.
void CheckTitle(const std::optional<std::string>& title) {
  if (title && CheckText(*title, kMaxTitle) != TextCheck::Ok) {
    throw std::runtime_error(fmt::format("a title must be at most {} characters without quotes, backslashes or "
                                         "control characters",
                                         kMaxTitle));
  }
}

// The SQL must take the id as its single parameter and return a row when it exists; `what` just
// names the thing in the message.
void RequireRow(Session& session, const char* sql, int64_t id, const char* what) {
  if (session.Query(sql, {id}).empty()) throw std::runtime_error(fmt::format("there is no {} {}", what, id));
}

// Call this inside the caller's write transaction: an unknown level throws after the old list is
// already deleted. The ids 7, 3 become positions 0 and 1. A level may appear twice, as the key is
// collection and position, and an empty list leaves the collection without levels.
void WriteLevels(Session& session, int64_t collectionId, const std::vector<int32_t>& levelIds) {
  session.Execute("DELETE FROM collection_levels WHERE collection_id = ?", {collectionId});
  int64_t position = 0;
  for (const int32_t levelId : levelIds) {
    RequireRow(session, "SELECT 1 FROM levels WHERE id = ?", levelId, "level");
    session.Execute("INSERT INTO collection_levels (collection_id, position, level_id) VALUES (?, ?, ?)",
                    {collectionId, position++, static_cast<int64_t>(levelId)});
  }
}

}  // namespace

int64_t AddCollection(Database& database, const CollectionEdit& collection) {
  if (!collection.title || collection.title->empty()) throw std::runtime_error("a collection needs a title");
  CheckTitle(collection.title);
  CheckTitle(collection.titleEn);
  int64_t id = 0;
  database.Write([&](Session& session) {
    // Without a given position the collection goes last: after positions 1, 2 and 5 it gets 6, and
    // the first one gets 1. The query runs even when a position is given, because value_or
    // evaluates its argument.
    const int64_t position = collection.position.value_or(
        session.Query("SELECT COALESCE(MAX(position), 0) + 1 FROM collections").Int(0, 0));
    const Value titleEn = collection.titleEn ? Value(*collection.titleEn) : Value(nullptr);
    id = session.Query("INSERT INTO collections (title, title_en, position) VALUES (?, ?, ?) RETURNING id",
                       {*collection.title, titleEn, position})
             .Int(0, 0);
    if (collection.levelIds) WriteLevels(session, id, *collection.levelIds);
  });
  return id;
}

// Fields that are not set keep their stored values. An empty English title is stored as such, and
// an empty level list, unlike an absent one, clears the collection.
void EditCollection(Database& database, int64_t id, const CollectionEdit& edit) {
  CheckTitle(edit.title);
  CheckTitle(edit.titleEn);
  if (edit.title && edit.title->empty()) throw std::runtime_error("a collection needs a title");
  database.Write([&](Session& session) {
    RequireRow(session, "SELECT 1 FROM collections WHERE id = ?", id, "collection");
    if (edit.title) session.Execute("UPDATE collections SET title = ? WHERE id = ?", {*edit.title, id});
    if (edit.titleEn) session.Execute("UPDATE collections SET title_en = ? WHERE id = ?", {*edit.titleEn, id});
    if (edit.position) session.Execute("UPDATE collections SET position = ? WHERE id = ?", {*edit.position, id});
    if (edit.levelIds) WriteLevels(session, id, *edit.levelIds);
  });
}

void RemoveCollection(Database& database, int64_t id) {
  database.Write([&](Session& session) {
    RequireRow(session, "SELECT 1 FROM collections WHERE id = ?", id, "collection");
    // Just the list entries go; the levels themselves stay.
    session.Execute("DELETE FROM collection_levels WHERE collection_id = ?", {id});
    session.Execute("DELETE FROM collections WHERE id = ?", {id});
  });
}

nlohmann::ordered_json ListCollections(Database& database) {
  return database.Read([](Session& session) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // Positions need not be unique, so the id settles ties and keeps the order stable.
    const Rows rows = session.Query("SELECT id, title, title_en, position FROM collections ORDER BY position, id");
    for (size_t r = 0; r < rows.size(); ++r) {
      nlohmann::ordered_json collection;
      collection["id"] = rows.Int(r, 0);
      collection["title"] = rows.Text(r, 1);
      // A missing English title is shown the same as an empty one.
      collection["title_en"] = rows.OptionalText(r, 2).value_or("");
      collection["position"] = rows.Int(r, 3);
      nlohmann::ordered_json levels = nlohmann::ordered_json::array();
      const Rows ids = session.Query(
          "SELECT level_id FROM collection_levels WHERE collection_id = ? ORDER BY position", {rows.Int(r, 0)});
      for (size_t i = 0; i < ids.size(); ++i) levels.push_back(ids.Int(i, 0));
      collection["levels"] = std::move(levels);
      list.push_back(std::move(collection));
    }
    return list;
  });
}

void RemoveLevel(Database& database, int64_t id) {
  database.Write([&](Session& session) {
    // The counts must be read before the row is deleted, since they are what the creator loses.
    const Rows level =
        session.Query("SELECT creator_id, like_count, dislike_count, total_like FROM levels WHERE id = ?", {id});
    if (level.empty()) throw std::runtime_error(fmt::format("there is no level {}", id));
    // A creator with 5 levels and 40 likes who loses a level with 7 likes is left with 4 and 33.
    // The creator's row stays even when no level remains.
    session.Execute(
        "UPDATE creators SET level_count = level_count - 1, like_count = like_count - ?, "
        "dislike_count = dislike_count - ?, total_like = total_like - ? WHERE creator_id = ?",
        {level.Int(0, 1), level.Int(0, 2), level.Int(0, 3), level.Text(0, 0)});
    // Nothing cascades, so a new table that refers to levels needs its own statement here. Each
    // one takes the level id as its single parameter.
    for (const char* sql :
         {"DELETE FROM votes WHERE level_id = ?", "DELETE FROM plays WHERE level_id = ?",
          "DELETE FROM passes WHERE level_id = ?", "DELETE FROM record_fails WHERE level_id = ?",
          "DELETE FROM comments WHERE level_id = ?", "DELETE FROM collection_levels WHERE level_id = ?",
          "DELETE FROM levels WHERE id = ?"}) {
      session.Execute(sql, {id});
    }
  });
}

void RemoveComment(Database& database, int64_t id) {
  database.Write([&](Session& session) {
    // The number of deleted rows doubles as the existence check, which saves a separate look-up.
    if (session.Execute("DELETE FROM comments WHERE id = ?", {id}) == 0) {
      throw std::runtime_error(fmt::format("there is no comment {}", id));
    }
  });
}

void SetLevelWeight(Database& database, int64_t id, int64_t weight) {
  database.Write([&](Session& session) {
    if (session.Execute("UPDATE levels SET weight = ? WHERE id = ?", {weight, id}) == 0) {
      throw std::runtime_error(fmt::format("there is no level {}", id));
    }
  });
}

// Writes in batches to keep single transactions bounded: 25,000 levels take batches of 10,000,
// 10,000 and 5,000. If a later batch fails, the earlier ones stay.
void FillSyntheticLevels(Database& database, int64_t count, const std::string& levelStr, const std::string& record) {
  constexpr int64_t kCreators = 1000;
  constexpr int64_t kBatch = 10'000;
  const int64_t now = DateTime::UtcNow().Ticks();
  int64_t first = 0;
  database.Read([&](Session& session) { first = session.Query("SELECT COALESCE(MAX(id), 0) FROM levels").Int(0, 0); });
  for (int64_t done = 0; done < count;) {
    const int64_t batch = std::min(kBatch, count - done);
    database.Write([&](Session& session) {
      for (int64_t i = 0; i < batch; ++i) {
        // Numbering continues above the highest id present, which keeps the synthetic hashes apart
        // under the UNIQUE grid_hash. With 200 as the highest id, the first level is number 201
        // and belongs to maker201.
        const int64_t n = first + done + i + 1;
        session.Execute(
            "INSERT INTO levels (title, level_str, grid_hash, creator, creator_id, creat_time, upload_time, "
            "modify_time, record, verified_steps) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
            {fmt::format("Level {}", n), levelStr, fmt::format("synthetic-{}", n), fmt::format("Maker {}", n % kCreators),
             fmt::format("maker{}", n % kCreators), now, now, now, record});
      }
    });
    done += batch;
  }
  // Runs after the levels are in, because it counts them. All 1,000 makers get a row, even those
  // left without a level.
  database.Write([&](Session& session) {
    for (int64_t c = 0; c < kCreators; ++c) {
      const std::string id = fmt::format("maker{}", c);
      session.Execute(
          "INSERT INTO creators (creator_id, creator, modify_time) VALUES (?, ?, ?) ON CONFLICT (creator_id) DO NOTHING",
          {id, fmt::format("Maker {}", c), now});
      // Recounting instead of adding the new levels keeps the total right when the store is filled
      // again.
      session.Execute("UPDATE creators SET level_count = (SELECT COUNT(*) FROM levels WHERE creator_id = ?) "
                      "WHERE creator_id = ?",
                      {id, id});
    }
  });
}

nlohmann::ordered_json ShowLevel(Database& database, int64_t id) {
  nlohmann::ordered_json shown;
  database.Read([&](Session& session) {
    // Names come from the result's own columns, so a column added by a later migration shows up
    // without a change here.
    const Rows rows = session.Query("SELECT * FROM levels WHERE id = ?", {id});
    if (rows.empty()) throw std::runtime_error(fmt::format("there is no level {}", id));
    for (size_t c = 0; c < rows.columns.size(); ++c) {
      // NULL is tested first; what is then not an integer is read as text.
      if (rows.IsNull(0, c)) {
        shown[rows.columns[c]] = nullptr;
      } else if (const auto* number = std::get_if<int64_t>(&rows.rows[0][c])) {
        shown[rows.columns[c]] = *number;
      } else {
        shown[rows.columns[c]] = rows.Text(0, c);
      }
    }
    // Unpacks the stored text into the readable grid. level_str is NOT NULL in the schema, so the
    // string conversion does not meet a null.
    shown["grid"] = CompressString::GetDatasetByString(shown["level_str"].get<std::string>(), UnpackLimit::kLevelGrid);
    shown["comments"] = session.Query("SELECT COUNT(*) FROM comments WHERE level_id = ?", {id}).Int(0, 0);
  });
  return shown;
}

}  // namespace leapgrid::services::levels
