// A label: UTF-8 text drawn in the rectangle with a font size and alignment.
#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace leapgrid {

// Where text sits in its rectangle: rows upper, middle, lower; columns left,
// center, right.
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // What is read on screen: the text with its markup taken out when
  // supportRichText is on.
  std::string drawnText() const;

  // Font resource name; empty is the default font.
  std::string font;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Markup such as <color=...> is interpreted rather than shown.
  bool supportRichText = true;
  float lineSpacing = 1.0f;

 private:
  std::string text_;
};

}  // namespace leapgrid
