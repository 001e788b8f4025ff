// The sprite manifest: content/art/sprites.json names every picture.
//
// A sprite's resource name (what SpriteRenderer::SetSprite, Image::SetSprite
// and the tables use) maps to an SVG file under the art folder plus how to
// place it: its size in world units, its pivot and, for UI images, the
// 9-slice border. Animations list frame names with a rate. The format is
// documented in content/art/README.md; readers refuse versions they do not
// know. No SDL here: the desktop renderer rasterises the files, tools and
// tests check them.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace leapgrid {

// A manifest that is missing, is not JSON, has an unknown version or a bad
// entry, or a name that is asked for and not there. The message names the
// file and the entry.
class SpriteManifestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SpriteEntry {
  std::string file;                           // relative to the art folder
  std::array<float, 2> size{1.0f, 1.0f};      // world units
  std::array<float, 2> pivot{0.5f, 0.5f};     // 0..1 of the size, from the bottom left
  // Left, bottom, right, top in SVG user units; set for 9-sliced images.
  std::optional<std::array<float, 4>> border;
  // The longest side its picture is rasterised at; bigger draws scale it up.
  std::optional<int> maxPixels;
};

struct SpriteAnimation {
  std::vector<std::string> frames;
  float fps = 12.0f;
  bool loop = true;
};

struct SpriteManifest {
  static constexpr int kVersion = 1;

  std::filesystem::path artRoot;  // the folder the files are relative to
  float pixelsPerUnit = 64.0f;
  std::map<std::string, SpriteEntry, std::less<>> sprites;
  std::map<std::string, SpriteAnimation, std::less<>> animations;

  // Throws SpriteManifestError naming the sprite when it is not listed.
  const SpriteEntry& Get(std::string_view name) const;
  // The SVG file of `name` (artRoot / file). Throws like Get.
  std::filesystem::path FileOf(std::string_view name) const;
};

// `source` names the text in error messages; `artRoot` is stored as given.
SpriteManifest ParseSpriteManifest(std::string_view json, std::string_view source,
                                   const std::filesystem::path& artRoot);
// Reads `path` (usually <content>/art/sprites.json); the art root is its folder.
SpriteManifest ReadSpriteManifest(const std::filesystem::path& path);

inline constexpr const char* kSpriteManifestPath = "art/sprites.json";  // under the content root

}  // namespace leapgrid
