// Finding the UI graphics under a screen point, and the graphics a canvas
// draws, both in drawing order.
#pragma once

#include <vector>

#include "platform/base/vector.h"
#include "platform/ui/raycast_result.h"

namespace leapgrid {

class Canvas;
class Engine;
class Graphic;

// Every graphic hit at `screenPoint` (see graphic.h for what counts) on every
// root canvas of `engine`, top-most first; a graphic is not hit where a
// RectMask2D above it cuts it away. Lays the canvases out first.
void RaycastAll(Engine& engine, Vector2 screenPoint, std::vector<RaycastResult>& out);

// The active, enabled graphics of a root canvas's tree, bottom-most first.
void CollectGraphics(const Canvas& canvas, std::vector<Graphic*>& out);

}  // namespace leapgrid
