// The operator's commands over the level server's tables: collections,
// removing a level or a comment, showing a level, a level's weight. Each
// runs in one write transaction and throws std::runtime_error with a message
// for the operator (nothing changed) when it cannot be done.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/storage/database.h"

namespace leapgrid::services::levels {

struct CollectionEdit {
  std::optional<std::string> title;
  std::optional<std::string> titleEn;
  // The collection's levels in order (replacing the old list).
  std::optional<std::vector<int32_t>> levelIds;
  std::optional<int64_t> position;
};

// The new collection's id. A title is required; every level must exist.
int64_t AddCollection(Database& database, const CollectionEdit& collection);
void EditCollection(Database& database, int64_t id, const CollectionEdit& edit);
void RemoveCollection(Database& database, int64_t id);
// Every collection: id, titles, position and level ids.
nlohmann::ordered_json ListCollections(Database& database);

// Removes the level with its votes, plays, passes, replay failures,
// comments and places in collections, and takes it off its creator's counts.
void RemoveLevel(Database& database, int64_t id);
void RemoveComment(Database& database, int64_t id);
void SetLevelWeight(Database& database, int64_t id, int64_t weight);
// Adds `count` copies of one level (distinct digests, so they pass as distinct
// levels), spread over 1,000 creators: a large store for load tests and
// benchmarks. `levelStr` and `record` are stored as given, unchecked.
void FillSyntheticLevels(Database& database, int64_t count, const std::string& levelStr, const std::string& record);

// Every stored column of the level, its grid text and its comment count.
nlohmann::ordered_json ShowLevel(Database& database, int64_t id);

}  // namespace leapgrid::services::levels
