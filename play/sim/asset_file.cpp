/*
 * Reads asset files as text and checks the JSON and its version, turning each failure it detects
 * into a PlayAssetError that names the source.
 */
#include "play/sim/asset_file.h"

#include <fstream>
#include <sstream>

namespace leapgrid::asset_file {

nlohmann::json ParseVersioned(std::string_view text, std::string_view source) {
  // With exceptions turned off, bad text comes back as a discarded value, which the next line
  // reports.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded()) throw PlayAssetError(fmt::format("{}: not valid JSON", source));
  if (!root.is_object()) throw PlayAssetError(fmt::format("{}: the top level must be an object", source));
  const auto version = root.find("version");
  if (version == root.end() || !version->is_number_integer()) {
    throw PlayAssetError(fmt::format("{}: no \"version\" number", source));
  }
  // Compared as 64 bits, so a huge version number is not cut down to one that happens to match.
  if (version->get<int64_t>() != kPlayAssetVersion) {
    throw PlayAssetError(fmt::format("{}: version {} is not readable by this build (reads {})", source,
                                     version->get<int64_t>(), kPlayAssetVersion));
  }
  return root;
}

std::string ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PlayAssetError(fmt::format("{}: cannot be opened", path.string()));
  std::ostringstream text;
  // An empty file sets the fail state on text, not on in, and so returns an empty string.
  text << in.rdbuf();
  if (in.bad()) throw PlayAssetError(fmt::format("{}: cannot be read", path.string()));
  return text.str();
}

}  // namespace leapgrid::asset_file
