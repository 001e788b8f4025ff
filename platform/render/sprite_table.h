// The sprite table: every picture's resource name, its SVG file and how it
// sits in the world or on the UI (content/art/sprites.json).
//
//   { "version": 1, "pixelsPerUnit": 64,
//     "sprites":    { "Spike":  { "file": "tiles/spike.svg", "size": [1, 1], "pivot": [0.5, 0.5] },
//                     "TipBox": { "file": "ui/tip_box.svg", "border": [24, 24, 24, 24] } },
//     "animations": { "Saw_Spin": { "frames": ["Saw_0", "Saw_1"], "fps": 12, "loop": true } } }
//
// `size` is in world units (1 unit = 1 cell), default [1, 1]; `pivot` in 0..1
// of the size, default the centre; `border` (left, bottom, right, top, in
// the SVG's user units) makes the picture 9-sliced on the UI. An animation
// name may stand wherever a sprite name does; it shows its frames in turn.
//
// Loading checks the whole table at once: a version it does not know, a
// malformed entry, a frame that names no sprite, or (CheckFiles) a file that
// is missing is a SpriteTableError naming the file or entry.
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

namespace leapgrid {

class SpriteTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SpriteInfo {
  std::string name;
  std::filesystem::path file;  // absolute: the table's folder joined with "file"
  Vector2 size{1.0f, 1.0f};
  Vector2 pivot{0.5f, 0.5f};
  // left, bottom, right, top in SVG user units; absent for a plain picture.
  std::optional<std::array<float, 4>> border;
};

struct SpriteAnimation {
  std::vector<std::string> frames;
  float fps = 12.0f;
  bool loop = true;
};

class SpriteTable {
 public:
  static constexpr int kVersion = 1;

  // An empty table: every name is missing.
  SpriteTable() = default;
  // Reads and checks `file` (see above). Throws SpriteTableError.
  static SpriteTable Load(const std::filesystem::path& file);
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

 private:
  float pixelsPerUnit_ = 64.0f;
  std::map<std::string, SpriteInfo, std::less<>> sprites_;
  std::map<std::string, SpriteAnimation, std::less<>> animations_;
};

}  // namespace leapgrid
