// Reading the game's small versioned JSON asset files (the tile catalogue,
// the built-in levels, the roles, the shop): one parser for all of them, so
// every file gets the same checks and the same errors naming the file.
#pragma once

#include <fmt/format.h>

#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "play/sim/play_assets.h"

namespace leapgrid::asset_file {

// The top-level object of an asset text whose "version" is kPlayAssetVersion.
// Throws PlayAssetError naming `source`.
nlohmann::json ParseVersioned(std::string_view text, std::string_view source);

// Every entry of the list under `key`, each read as a T. Throws
// PlayAssetError naming `source`, the key and the bad entry's index.
template <class T>
std::vector<T> ReadList(const nlohmann::json& root, const char* key, std::string_view source) {
  const auto it = root.find(key);
  if (it == root.end() || !it->is_array()) {
    throw PlayAssetError(fmt::format("{}: \"{}\" must be a list", source, key));
  }
  std::vector<T> out;
  out.reserve(it->size());
  for (size_t i = 0; i < it->size(); ++i) {
    try {
      out.push_back((*it)[i].template get<T>());
    } catch (const std::exception& e) {
      throw PlayAssetError(fmt::format("{}: \"{}\"[{}]: {}", source, key, i, e.what()));
    }
  }
  return out;
}

// The whole file; PlayAssetError when it cannot be opened or read.
std::string ReadFileText(const std::filesystem::path& path);

}  // namespace leapgrid::asset_file
