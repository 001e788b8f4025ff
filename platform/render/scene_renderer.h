// Describes the engine's picture once a frame: the world as its cameras film
// it and the UI canvases over it, as a RenderFrame handed to a RenderBackend.
//
// Runs as the engine's Render system (after LateUpdate, so the camera's shake
// and every move of the frame are in). What it draws:
//   - UI: every root canvas, bottom-most first, every active graphic of it in
//     hierarchy order: an Image is its sprite (a PixelImage of that name in
//     the engine's Resources first, else the sprite table's picture,
//     9-sliced when it has a border; a plain rectangle without a sprite), a Text its text, a
//     CameraImage the picture of its camera. Colours are the graphics'
//     effective colours (tints and canvas-group alpha); RectMask2D cuts.
//   - World, for each CameraImage: a pass as big as the image is on screen,
//     cleared to its background, then the sliding background tiles, the
//     tilemaps' drawn tiles (those without an object template; the placed
//     objects draw themselves), every SpriteRenderer (the animator's frame
//     when it has one) and the particles of ParticleBursts, sorted by
//     sorting order and kept in hierarchy order within one order.
// Sprite names are looked up in the sprite table; a name the table does not
// know is logged once and draws nothing.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_backend.h"
#include "platform/render/sprite_table.h"

namespace leapgrid {

class Camera;
class CameraImage;
class Canvas;
class GameObject;
class Graphic;
class Scene;

// The world background: this sprite, in tiles of its world size, covers the
// camera's picture and slides sideways at kBackgroundScrollSpeed picture
// widths a second (real time).
inline constexpr const char* kBackgroundSprite = "Background";
inline constexpr float kBackgroundScrollSpeed = 0.02f;
// Tiles draw under every sprite of sorting order 0 and up.
inline constexpr int kTileSortingOrder = -100;

class SceneRenderer {
 public:
  // Registers the Render system; `engine` and `backend` must outlive this.
  SceneRenderer(Engine& engine, RenderBackend& backend, std::shared_ptr<const SpriteTable> sprites);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  const SpriteTable& sprites() const { return *sprites_; }
  void SetSprites(std::shared_ptr<const SpriteTable> sprites) { sprites_ = std::move(sprites); }

  // Describes the frame as it stands (the Render system calls this and hands
  // the result to the backend).
  void BuildFrame(RenderFrame& out);
  // Films `camera` into a pass of width x height pixels (public for tests).
  void BuildWorldPass(Camera& camera, int width, int height, DrawPass& out);

 private:
  struct UiContext;
  void AddCanvas(Canvas& canvas, int layer, RenderFrame& frame, DrawList& screen, int screenHeight);
  void AddGraphic(Graphic& graphic, const UiContext& context, RenderFrame& frame, DrawList& screen);
  const SpriteInfo* Lookup(const std::string& name, double seconds);

  Engine* engine_;
  RenderBackend* backend_;
  std::shared_ptr<const SpriteTable> sprites_;
  Engine::SystemId system_{};
  std::set<std::string, std::less<>> reportedMissing_;
  RenderFrame frame_;
};

}  // namespace leapgrid
