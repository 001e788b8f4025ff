/*
 * Measures wrapped text, either with an installed font-based or other measurer or with a built-in
 * estimate that needs no font. MeasureLabel is the way in for labels: it converts canvas units to
 * screen pixels, asks the current measurer and converts the result back.
 */
#include "platform/ui/text_metrics.h"

#include <algorithm>

#include "platform/base/utf8.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"

namespace leapgrid {
namespace {

// Not owned: whoever installs a measurer must uninstall it before destroying it.
TextMetrics* installed = nullptr;

}  // namespace

TextMetrics& TextMetrics::Current() {
  static EstimatedTextMetrics estimate;
  return installed ? *installed : estimate;
}

void TextMetrics::Install(TextMetrics* metrics) { installed = metrics; }

void TextMetrics::Uninstall(const TextMetrics* metrics) {
  // Clears only its own entry, so if B was installed after A, a late Uninstall of A leaves B in
  // place.
  if (installed == metrics) installed = nullptr;
}

TextBlock EstimatedTextMetrics::Measure(std::string_view text, float width, float fontSize, float lineSpacing) {
  const float em = fontSize;
  const auto lineWidth = [em](std::string_view line) {
    float w = 0.0f;
    // Decode moves `at` past each character. At size 10 an ideograph counts 10 and any other
    // character 6.2.
    for (size_t at = 0; at < line.size();) w += IsIdeograph(utf8::Decode(line, at)) ? em : 0.62f * em;
    return w;
  };
  TextBlock block;
  block.lines = WrapText(text, width, lineWidth);
  for (const std::string& line : block.lines) block.width = std::max(block.width, lineWidth(line));
  block.lineHeight = 1.2f * em * lineSpacing;
  block.height = block.lineHeight * static_cast<float>(block.lines.size());
  return block;
}

// Returns screen pixels per canvas unit along the label's width. It falls back to 1 whenever that
// cannot be worked out, so the result is always positive and MeasureLabel can divide by it.
float LabelPixelScale(const Text& label) {
  RectTransform* rect = label.rectTransform();
  const Canvas* canvas = label.canvas();
  if (!rect || !canvas || rect->rect().width <= 0.0f) return 1.0f;
  const Camera* camera = canvas->rootCanvas()->eventCamera();
  const std::array<Vector3, 4> corners = rect->GetWorldCorners();
  const Vector2 across = RectTransformUtility::WorldToScreenPoint(camera, corners[3]) -
                         RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
  const float scale = across.magnitude() / rect->rect().width;
  return scale > 0.0f ? scale : 1.0f;
}

TextBlock MeasureLabel(const Text& label, float width) {
  const float scale = LabelPixelScale(label);
  // Wrapping is worked out at the on-screen size. At scale 2, a width of 100 and font size 14 are
  // measured as 200 and 28, then the block's sizes are halved.
  TextBlock block = TextMetrics::Current().Measure(label.drawnText(), width * scale,
                                                   static_cast<float>(label.fontSize) * scale, label.lineSpacing);
  block.width /= scale;
  block.height /= scale;
  block.lineHeight /= scale;
  return block;
}

}  // namespace leapgrid
