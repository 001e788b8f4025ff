// A frame described as drawing requests, before anything is drawn.
//
// Components never draw: the scene renderer (scene_renderer.h) walks the world
// and the UI tree and fills a Frame with one pass per picture it needs (the
// level camera's picture first, the screen last), each a list of requests
// sorted by layer and order. A backend turns a Frame into pixels (the SDL
// renderer) or keeps it for tests to read (the recording renderer).
//
// Coordinates are pixels of the pass's target with the origin at the top
// left and y down, the way picture files and SDL count. Rotation is in
// degrees clockwise on screen, about `pivot` (pixels from the top-left corner
// of `rect`).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/vector.h"
#include "platform/render/pixel_image.h"
#include "platform/ui/color.h"
#include "platform/ui/rect.h"
#include "platform/ui/text.h"

namespace leapgrid {

enum class DrawKind : uint8_t {
  Sprite,         // a picture of the sprite table stretched over rect
  NineSlice,      // a sprite with a border: corners keep their size, edges and middle stretch
  Text,           // a label laid out in rect
  FilledRect,     // a plain rectangle in the colour
  TargetPicture,  // the picture of an earlier pass (by target id) stretched over rect
};

struct DrawCommand {
  DrawKind kind = DrawKind::FilledRect;
  int layer = 0;
  int order = 0;
  Rect rect;  // x, y: top-left corner in target pixels
  float rotation = 0.0f;
  Vector2 pivot;
  bool flipX = false;
  bool flipY = false;
  Color color = Color::white();
  // Sprite and NineSlice: the sprite's name; Text: the text (UTF-8).
  std::string name;
  // Sprite: a picture the game made (its name is in the engine's Resources);
  // drawn instead of the sprite table's picture of that name.
  std::shared_ptr<const PixelImage> pixels;
  // NineSlice: left, bottom, right, top border widths in target pixels.
  float border[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // Text: font size in target pixels, alignment, line spacing factor.
  float fontSize = 0.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  // TargetPicture: the pass whose picture is shown.
  int target = 0;
  // Drawing is cut to this rectangle when hasClip (masks).
  bool hasClip = false;
  Rect clip;
};

using DrawList = std::vector<DrawCommand>;

// Sorts by layer, then order; requests with equal keys keep the order they
// were submitted in.
void SortDrawList(DrawList& list);

// One picture to draw: a target of the given size, cleared, then the list.
struct DrawPass {
  int target = 0;  // 0 is the screen
  int width = 0;
  int height = 0;
  Color clearColor = Color::black();
  DrawList commands;
};

inline constexpr int kScreenTarget = 0;

struct RenderFrame {
  // In drawing order: a pass shown by a TargetPicture comes before the pass that shows it.
  std::vector<DrawPass> passes;
};

}  // namespace leapgrid
