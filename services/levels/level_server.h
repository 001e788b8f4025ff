// The level server: every endpoint of the game's level server protocol on
// one HTTP listener (by default 127.0.0.1:10001), over a LevelStore.
//
// GET endpoints take at most one query pair ("id", or "weight"/"hard" for
// "get_levels_of_creator"); POST endpoints take a packed JSON body (wire.h).
// Every answer is a packed envelope, errors included (JSON payloads with
// their backslashes doubled, since the game unescapes an answer once before
// reading its JSON); an unknown path gets
// the envelope "2Unknown Endpoint" with HTTP status 404. Requests name their
// player in the optional "Player-Id" header; without it the peer address
// stands for the player.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "services/common/listener_registry.h"
#include "services/storage/database.h"

namespace leapgrid::services::levels {

struct LevelServerOptions {
  std::string host = "127.0.0.1";
  int port = 10001;
  // Where the simulation reads the tile catalogue (the game's content folder).
  std::filesystem::path contentRoot;
  int64_t maxLevelsPerCreator = 100;
};

// The listener of the level server, serving from `database` (migrated by
// the caller). The database must outlive the registry that runs it.
ListenerSpec LevelServerListener(Database& database, const LevelServerOptions& options);

}  // namespace leapgrid::services::levels
