// Breaking a label into lines that fit a width, given a way to measure a
// line. No fonts here, so the rules can be tested alone.
//
// Lines break at "\n"; a line too wide breaks after the last space that
// fits (the space is dropped) or between two characters of which either is
// Chinese, Japanese or Korean (those scripts have no spaces); a single word
// wider than the line is cut where it must be. Leading spaces of a wrapped
// line are dropped.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace leapgrid {

// Width of `text` in pixels.
using MeasureText = std::function<float(std::string_view text)>;

std::vector<std::string> WrapText(std::string_view text, float maxWidth, const MeasureText& measure);

// Characters between which a line may break without a space.
bool IsIdeograph(char32_t codePoint);

}  // namespace leapgrid
