/*
 * Turns the manifest's JSON into maps of sprites and animations, and gives up with an exception at
 * the first bad entry. ReadSpriteManifest loads the text and passes it to ParseSpriteManifest,
 * which checks the version, has ReadSprite and ReadAnimation convert the entries, and matches
 * animation frames against the sprites read before them. A `where` string made of the source and
 * the entry's name is handed down for the messages. Absent optional keys keep the structs'
 * defaults, and unknown keys are ignored.
 */
#include "platform/render/sprite_manifest.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace leapgrid {
namespace {

using Json = nlohmann::json;

// The fallback serves only an absent key. A key that is present with another type, another length
// or an element that is no number throws, and so does an explicit null.
template <size_t N>
std::array<float, N> ReadNumbers(const Json& entry, const char* key, std::array<float, N> fallback,
                                 const std::string& where) {
  const auto it = entry.find(key);
  if (it == entry.end()) return fallback;
  if (!it->is_array() || it->size() != N) {
    throw SpriteManifestError(fmt::format("{}: \"{}\" must be a list of {} numbers", where, key, N));
  }
  std::array<float, N> out{};
  for (size_t i = 0; i < N; ++i) {
    if (!(*it)[i].is_number()) throw SpriteManifestError(fmt::format("{}: \"{}\" must hold numbers", where, key));
    out[i] = (*it)[i].get<float>();
  }
  return out;
}

SpriteEntry ReadSprite(const Json& entry, const std::string& where) {
  if (!entry.is_object()) throw SpriteManifestError(fmt::format("{}: must be an object", where));
  SpriteEntry sprite;
  const auto file = entry.find("file");
  // The type is tested before get, which would otherwise throw the JSON library's own exception
  // instead of a SpriteManifestError.
  if (file == entry.end() || !file->is_string() || file->get<std::string>().empty()) {
    throw SpriteManifestError(fmt::format("{}: no \"file\"", where));
  }
  sprite.file = file->get<std::string>();
  // The art folder is the only place pictures come from.
  const std::filesystem::path relative(sprite.file);
  // Joining an absolute path to artRoot would discard artRoot. The search for ".." works on the
  // plain text, so a name like "a..b.svg" is refused as well.
  if (relative.is_absolute() || sprite.file.find("..") != std::string::npos) {
    throw SpriteManifestError(fmt::format("{}: \"file\" must lie inside the art folder", where));
  }
  sprite.size = ReadNumbers<2>(entry, "size", sprite.size, where);
  if (sprite.size[0] <= 0.0f || sprite.size[1] <= 0.0f) {
    throw SpriteManifestError(fmt::format("{}: \"size\" must be positive", where));
  }
  sprite.pivot = ReadNumbers<2>(entry, "pivot", sprite.pivot, where);
  // Tested here so that an absent border stays unset rather than becoming four zeros; the empty
  // fallback is never used.
  if (entry.contains("border")) {
    sprite.border = ReadNumbers<4>(entry, "border", {}, where);
    for (float b : *sprite.border) {
      if (b < 0.0f) throw SpriteManifestError(fmt::format("{}: \"border\" must not be negative", where));
    }
  }
  if (const auto maxPixels = entry.find("maxPixels"); maxPixels != entry.end()) {
    // Compared as 64 bits, so 4294967297 is refused instead of being narrowed to 1. The upper
    // limit makes the later conversion to int lossless, and 2.5 already fails the integer test.
    if (!maxPixels->is_number_integer() || maxPixels->get<int64_t>() < 1 || maxPixels->get<int64_t>() > 65536) {
      throw SpriteManifestError(fmt::format("{}: \"maxPixels\" must be a whole number from 1 to 65536", where));
    }
    sprite.maxPixels = maxPixels->get<int>();
  }
  return sprite;
}

// Checks only the shape of the entry. Whether the frames exist is checked by ParseSpriteManifest,
// which holds the sprites.
SpriteAnimation ReadAnimation(const Json& entry, const std::string& where) {
  if (!entry.is_object()) throw SpriteManifestError(fmt::format("{}: must be an object", where));
  SpriteAnimation animation;
  const auto frames = entry.find("frames");
  if (frames == entry.end() || !frames->is_array() || frames->empty()) {
    throw SpriteManifestError(fmt::format("{}: \"frames\" must be a list of sprite names", where));
  }
  for (const Json& frame : *frames) {
    if (!frame.is_string()) throw SpriteManifestError(fmt::format("{}: \"frames\" must hold names", where));
    animation.frames.push_back(frame.get<std::string>());
  }
  if (const auto fps = entry.find("fps"); fps != entry.end()) {
    if (!fps->is_number() || fps->get<float>() <= 0.0f) {
      throw SpriteManifestError(fmt::format("{}: \"fps\" must be a positive number", where));
    }
    animation.fps = fps->get<float>();
  }
  if (const auto loop = entry.find("loop"); loop != entry.end()) {
    if (!loop->is_boolean()) throw SpriteManifestError(fmt::format("{}: \"loop\" must be true or false", where));
    animation.loop = loop->get<bool>();
  }
  return animation;
}

}  // namespace

// The reference points into the map and lasts as long as the manifest's entry does.
const SpriteEntry& SpriteManifest::Get(std::string_view name) const {
  const auto it = sprites.find(name);
  if (it == sprites.end()) throw SpriteManifestError(fmt::format("sprite \"{}\" is not in the sprite manifest", name));
  return it->second;
}

// Only joins the paths, without looking at the disk: "/art" and "ui/tip_box.svg" give
// "/art/ui/tip_box.svg".
std::filesystem::path SpriteManifest::FileOf(std::string_view name) const { return artRoot / Get(name).file; }

SpriteManifest ParseSpriteManifest(std::string_view json, std::string_view source,
                                   const std::filesystem::path& artRoot) {
  // The last argument turns parse exceptions off; bad text then comes back as a discarded value,
  // tested next.
  const Json root = Json::parse(json, nullptr, false);
  if (root.is_discarded()) throw SpriteManifestError(fmt::format("{}: not valid JSON", source));
  if (!root.is_object()) throw SpriteManifestError(fmt::format("{}: the top level must be an object", source));
  const auto version = root.find("version");
  if (version == root.end() || !version->is_number_integer()) {
    throw SpriteManifestError(fmt::format("{}: no \"version\" number", source));
  }
  // Checked before the sprites, so a manifest in another format is reported by its version and not
  // by some entry that does not fit.
  if (version->get<int64_t>() != SpriteManifest::kVersion) {
    throw SpriteManifestError(fmt::format("{}: version {} is not readable by this build (reads {})", source,
                                          version->get<int64_t>(), SpriteManifest::kVersion));
  }
  SpriteManifest manifest;
  manifest.artRoot = artRoot;
  if (const auto ppu = root.find("pixelsPerUnit"); ppu != root.end()) {
    if (!ppu->is_number() || ppu->get<float>() <= 0.0f) {
      throw SpriteManifestError(fmt::format("{}: \"pixelsPerUnit\" must be a positive number", source));
    }
    manifest.pixelsPerUnit = ppu->get<float>();
  }
  const auto sprites = root.find("sprites");
  if (sprites == root.end() || !sprites->is_object()) {
    throw SpriteManifestError(fmt::format("{}: \"sprites\" must be an object", source));
  }
  // A parsed object holds each name once, so emplace does not meet a name already taken.
  for (const auto& [name, entry] : sprites->items()) {
    manifest.sprites.emplace(name, ReadSprite(entry, fmt::format("{}: sprite \"{}\"", source, name)));
  }
  if (const auto animations = root.find("animations"); animations != root.end()) {
    if (!animations->is_object()) throw SpriteManifestError(fmt::format("{}: \"animations\" must be an object", source));
    for (const auto& [name, entry] : animations->items()) {
      const std::string where = fmt::format("{}: animation \"{}\"", source, name);
      SpriteAnimation animation = ReadAnimation(entry, where);
      // Needs the complete sprite map, which is why the animations come after the sprites. A frame
      // may appear more than once.
      for (const std::string& frame : animation.frames) {
        if (!manifest.sprites.contains(frame)) {
          throw SpriteManifestError(fmt::format("{}: frame \"{}\" is not a sprite", where, frame));
        }
      }
      manifest.animations.emplace(name, std::move(animation));
    }
  }
  return manifest;
}

SpriteManifest ReadSpriteManifest(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SpriteManifestError(fmt::format("{}: cannot be opened", path.string()));
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file gets past this test and is refused by the parser as invalid JSON.
  if (in.bad()) throw SpriteManifestError(fmt::format("{}: cannot be read", path.string()));
  // The file's folder becomes the art root: "content/art/sprites.json" gives "content/art".
  return ParseSpriteManifest(text.str(), path.string(), path.parent_path());
}

}  // namespace leapgrid
