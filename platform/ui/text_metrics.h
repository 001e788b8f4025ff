// How big a text is once drawn: the lines it breaks into at a width and the
// block they make, so the UI can size a label to its text instead of
// guessing.
//
// The renderer that draws labels installs its own measurer (the same font
// file, pixel sizes and wrapping it draws with), so a measured label and a
// drawn one cannot disagree. Without a renderer (tests, tools, services) an
// estimate stands in: no font is at hand there, so its sizes are close, not
// exact.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace leapgrid {

class Text;

struct TextBlock {
  std::vector<std::string> lines;
  // The widest line.
  float width = 0.0f;
  // Every line's height, spacing included: the block the label draws.
  float height = 0.0f;
  // One line's height, spacing included.
  float lineHeight = 0.0f;
};

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;

  // `text` wrapped at `width` pixels in a font of `fontSize` pixels, lines
  // `lineSpacing` line heights apart. Line breaks count as drawn: a text
  // ending in "\n" ends in an empty line.
  virtual TextBlock Measure(std::string_view text, float width, float fontSize, float lineSpacing) = 0;

  // The installed measurer, else the estimate.
  static TextMetrics& Current();
  // `metrics` (not owned) answers from now on; null brings the estimate back.
  static void Install(TextMetrics* metrics);
  // Brings the estimate back if `metrics` is the one installed (a measurer
  // going away leaves a newer one alone).
  static void Uninstall(const TextMetrics* metrics);
};

// Without a font: ideographs one em wide, other characters 0.62 em, lines
// 1.2 em apart (about the game's font, a little wide and tall).
class EstimatedTextMetrics final : public TextMetrics {
 public:
  TextBlock Measure(std::string_view text, float width, float fontSize, float lineSpacing) override;
};

// Screen pixels per unit of `label`'s rectangle: what its font size and
// width are multiplied by when it is drawn (1 when it is on no canvas).
float LabelPixelScale(const Text& label);

// `label`'s text as it is drawn (markup taken out) at `width`, in the
// label's own units: measured at the pixel size the label has on screen, so
// the lines break where the drawn ones do.
TextBlock MeasureLabel(const Text& label, float width);

}  // namespace leapgrid
