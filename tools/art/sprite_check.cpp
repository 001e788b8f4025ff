#include "tools/art/sprite_check.h"

#include <fmt/format.h>

#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "tools/art/svg_raster.h"

namespace leapgrid::art {
namespace {

struct Size {
  int w = 0;
  int h = 0;
};

// The width and height the <svg> element declares, in whole user units.
std::optional<Size> DeclaredSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  static const std::regex svgTag(R"(<svg\b[^>]*>)");
  static const std::regex width(R"re(\swidth="(\d+)")re");
  static const std::regex height(R"re(\sheight="(\d+)")re");
  const std::string all = text.str();
  std::smatch tag;
  if (!std::regex_search(all, tag, svgTag)) return std::nullopt;
  const std::string element = tag.str();
  std::smatch w;
  std::smatch h;
  if (!std::regex_search(element, w, width) || !std::regex_search(element, h, height)) return std::nullopt;
  return Size{std::stoi(w[1].str()), std::stoi(h[1].str())};
}

}  // namespace

bool IsUiSprite(const SpriteEntry& entry) { return entry.file.rfind("ui/", 0) == 0; }

std::vector<std::string> SpriteFaults(const SpriteManifest& manifest) {
  std::vector<std::string> faults;
  for (const auto& [name, entry] : manifest.sprites) {
    const auto fault = [&](const std::string& what) { faults.push_back(fmt::format("{} ({}): {}", name, entry.file, what)); };
    try {
      const std::optional<Size> declared = DeclaredSize(manifest.FileOf(name));
      if (!declared) {
        fault("no <svg> element with a whole width and height");
        continue;
      }
      if (IsUiSprite(entry)) {
        SurfacePtr picture = RasteriseSvg(manifest.FileOf(name), 0, 0);
        if (IsBlank(*picture)) fault("draws nothing");
        if (picture->w != declared->w || picture->h != declared->h) {
          fault(fmt::format("draws {} x {} at its own size instead of the declared {} x {}", picture->w, picture->h,
                            declared->w, declared->h));
        }
        if (const auto& b = entry.border) {
          if ((*b)[0] + (*b)[2] >= static_cast<float>(picture->w) || (*b)[1] + (*b)[3] >= static_cast<float>(picture->h)) {
            fault(fmt::format("the border leaves no middle in {} x {}", picture->w, picture->h));
          }
        }
        continue;
      }
      const int w = static_cast<int>(entry.size[0] * manifest.pixelsPerUnit);
      const int h = static_cast<int>(entry.size[1] * manifest.pixelsPerUnit);
      if (declared->w != w || declared->h != h) {
        fault(fmt::format("declares {} x {}; its size in cells needs {} x {}", declared->w, declared->h, w, h));
      }
      SurfacePtr picture = RasteriseSvg(manifest.FileOf(name), w, h);
      if (picture->w != w || picture->h != h) {
        fault(fmt::format("draws {} x {} instead of {} x {}: its view box does not match its size", picture->w,
                          picture->h, w, h));
      }
      if (IsBlank(*picture)) fault("draws nothing");
    } catch (const RasterError& error) {
      fault(error.what());
    }
  }
  return faults;
}

}  // namespace leapgrid::art
