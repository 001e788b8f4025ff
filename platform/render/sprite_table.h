// The sprite table the renderer draws from: the sprite manifest
// (content/art/sprites.json, read by sprite_manifest.h) with every file made
// absolute and animations resolved to the frame showing at a time. An
// animation name may stand wherever a sprite name does.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/vector.h"
#include "platform/render/sprite_manifest.h"

namespace leapgrid {

using SpriteTableError = SpriteManifestError;

struct SpriteInfo {
  std::string name;
  std::filesystem::path file;  // absolute: the table's folder joined with "file"
  Vector2 size{1.0f, 1.0f};
  Vector2 pivot{0.5f, 0.5f};
  // left, bottom, right, top in SVG user units; absent for a plain picture.
  std::optional<std::array<float, 4>> border;
  // The SVG's own width and height in user units (0 when the file does not
  // say): the shape a UI image keeps when it preserves its aspect.
  Vector2 pictureSize;
  // The longest side a renderer rasterises it at; none: the renderer's own limit.
  std::optional<int> maxPixels;
};

class SpriteTable {
 public:
  // An empty table: every name is missing.
  SpriteTable() = default;
  // Reads `file` (see sprite_manifest.h). Throws SpriteTableError.
  static SpriteTable Load(const std::filesystem::path& file);
  static SpriteTable FromManifest(const SpriteManifest& manifest);
  // Parses a table held in memory; files resolve against `folder`.
  static SpriteTable Parse(std::string_view json, const std::filesystem::path& folder,
                           const std::string& sourceName);

  // Throws SpriteTableError naming the first sprite whose file does not exist.
  void CheckFiles() const;

  float pixelsPerUnit() const { return pixelsPerUnit_; }
  const SpriteInfo* Find(std::string_view name) const;
  const SpriteAnimation* FindAnimation(std::string_view name) const;
  // The sprite to show for `name` at `seconds` into its animation: the name
  // itself when it is no animation; null when it names nothing.
  const SpriteInfo* Resolve(std::string_view name, double seconds) const;

  const std::map<std::string, SpriteInfo, std::less<>>& sprites() const { return sprites_; }

  // The width and height an SVG file's <svg> element gives (its width and
  // height attributes, else its viewBox); zero when it gives none.
  static Vector2 ReadPictureSize(const std::filesystem::path& file);

 private:
  float pixelsPerUnit_ = 64.0f;
  std::map<std::string, SpriteInfo, std::less<>> sprites_;
  std::map<std::string, SpriteAnimation, std::less<>> animations_;
};

}  // namespace leapgrid
