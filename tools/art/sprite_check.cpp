/*
 * Tests the sprites of a manifest one by one and gathers their faults as text. The size is first
 * read from the SVG's own text, then the picture is rasterised and the two are compared. A UI
 * sprite is held to its declared size, any other to its size in cells times pixelsPerUnit. A
 * RasterError becomes a fault of the sprite at hand, so the loop goes on to the next one.
 */
#include "tools/art/sprite_check.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <fstream>
#include <optional>
#include <string_view>
#include <sstream>

#include "tools/art/svg_raster.h"

namespace leapgrid::art {
namespace {

struct Size {
  int w = 0;
  int h = 0;
};

// The whole number of the attribute `name`="digits" in an element's text; the
// name must follow white space, so "stroke-width" is not "width".
std::optional<int> WholeAttribute(std::string_view element, std::string_view name) {
  // The key includes the equals sign and the opening quote. In stroke-width="2" width="68" the
  // first hit follows a hyphen and is passed over, and the second gives 68.
  const std::string key = std::string(name) + "=\"";
  for (size_t at = element.find(key); at != std::string_view::npos; at = element.find(key, at + 1)) {
    if (at == 0 || !std::isspace(static_cast<unsigned char>(element[at - 1]))) continue;
    const size_t begin = at + key.size();
    const size_t end = element.find('"', begin);
    if (end == std::string_view::npos || end == begin) return std::nullopt;
    int value = 0;
    const auto [stop, error] = std::from_chars(element.data() + begin, element.data() + end, value);
    // The number must fill the whole value: "68px" and "68.5" both stop before the closing quote
    // and count as no size.
    if (error != std::errc() || stop != element.data() + end) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

// The width and height the <svg> element declares, in whole user units.
std::optional<Size> DeclaredSize(const std::filesystem::path& file) {
  // A file that cannot be opened reads as empty text and so ends up without a size.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  size_t open = all.find("<svg");
  // Passes over longer element names that merely begin with the same letters.
  while (open != std::string::npos && open + 4 < all.size() && !std::isspace(static_cast<unsigned char>(all[open + 4])) &&
         all[open + 4] != '>') {
    open = all.find("<svg", open + 4);
  }
  if (open == std::string::npos) return std::nullopt;
  const size_t close = all.find('>', open);
  if (close == std::string::npos) return std::nullopt;
  // A view into the text above, which must outlive it. It stops before the closing bracket, so the
  // width of a later shape is not taken for the picture's.
  const std::string_view element(all.data() + open, close - open);
  const std::optional<int> w = WholeAttribute(element, "width");
  const std::optional<int> h = WholeAttribute(element, "height");
  if (!w || !h) return std::nullopt;
  return Size{*w, *h};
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
        // Zero for both sides asks SDL2_image for the picture's natural size.
        SurfacePtr picture = RasteriseSvg(manifest.FileOf(name), 0, 0);
        if (IsBlank(*picture)) fault("draws nothing");
        if (picture->w != declared->w || picture->h != declared->h) {
          fault(fmt::format("draws {} x {} at its own size instead of the declared {} x {}", picture->w, picture->h,
                            declared->w, declared->h));
        }
        if (const auto& b = entry.border) {
          // Entries 0 and 2 are taken off the width, 1 and 3 off the height. Borders of 12 and 12
          // fail at a width of 24 and pass at 25, where one pixel remains.
          if ((*b)[0] + (*b)[2] >= static_cast<float>(picture->w) || (*b)[1] + (*b)[3] >= static_cast<float>(picture->h)) {
            fault(fmt::format("the border leaves no middle in {} x {}", picture->w, picture->h));
          }
        }
        continue;
      }
      // Fractions are cut off: 1.5 cells at 100 pixels per unit need 150, and 1.5 at 25 need 37.
      const int w = static_cast<int>(entry.size[0] * manifest.pixelsPerUnit);
      const int h = static_cast<int>(entry.size[1] * manifest.pixelsPerUnit);
      if (declared->w != w || declared->h != h) {
        fault(fmt::format("declares {} x {}; its size in cells needs {} x {}", declared->w, declared->h, w, h));
      }
      // Runs even after a wrong declared size, so one sprite can report several faults in one go.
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
