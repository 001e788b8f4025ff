/*
 * Turns the scene into a list of drawing passes once per frame and hands it to the backend. The
 * walk starts from the root canvases: their graphics become commands of the screen pass, and a
 * graphic that shows a camera first has that camera's view of the world built as a pass of its
 * own. World objects are therefore drawn only through such camera images. Both paths convert
 * positions with y up into target pixels with y down and counterclockwise turns into clockwise
 * ones, and each pass is sorted once it is filled.
 */
#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/animator.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/particle_burst.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tilemap/tilemap.h"
#include "platform/ui/camera_image.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_raycast.h"

namespace leapgrid {
namespace {

constexpr float kRadiansToDegrees = 57.29577951308232f;
// A camera picture is never bigger than this on a side.
constexpr int kMaxPicturePixels = 4096;

// A rectangle on screen as the renderer wants it: top-left corner, size and
// a clockwise turn about its centre.
struct ScreenQuad {
  // The rectangle as it lies before the turn is applied, so its sides stay parallel to the screen
  // even for a rotated element.
  Rect rect;
  float rotation = 0.0f;
  bool mirrored = false;
};

// Corners are expected in the order bottom-left, top-left, top-right, bottom-right, since the code
// takes 0 to 3 as the width and 0 to 1 as the height. For example, corners spanning (100, 100) to
// (300, 200) on a screen 600 high have their centre at (200, 150) and give the rectangle x = 100,
// y = 600 - 150 - 50 = 400, 200 by 100.
ScreenQuad QuadOf(const std::array<Vector3, 4>& corners, const Camera* camera, int screenHeight) {
  Vector2 c[4];
  for (int i = 0; i < 4; ++i) c[i] = RectTransformUtility::WorldToScreenPoint(camera, corners[static_cast<size_t>(i)]);
  const Vector2 across = c[3] - c[0];
  const Vector2 up = c[1] - c[0];
  ScreenQuad quad;
  const float width = across.magnitude();
  const float height = up.magnitude();
  const Vector2 centre = (c[0] + c[2]) * 0.5f;
  quad.rect = Rect(centre.x - width * 0.5f, static_cast<float>(screenHeight) - centre.y - height * 0.5f, width, height);
  // The cross product of the two sides is positive while up lies counterclockwise of across; a
  // negative value means that one axis was flipped.
  quad.mirrored = across.x * up.y - across.y * up.x < 0.0f;
  // A mirrored rectangle is drawn flipped first, then turned: the turn is that
  // of its unflipped x axis (taking the flipped one would add half a turn and
  // show it upside down).
  const Vector2 along = quad.mirrored ? -across : across;
  // atan2 measures counterclockwise with y up, while a draw command turns clockwise, hence the
  // minus sign.
  quad.rotation = -std::atan2(along.y, along.x) * kRadiansToDegrees;
  return quad;
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin());
  const float y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax());
  const float y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that don't overlap give a size of zero, not a negative one, so callers can test for
  // width or height <= 0.
  return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// For a turned quad this returns a square around its centre with half the diagonal as radius,
// which contains the quad at any angle about that centre. A 30 by 40 quad has r = 25 and gives a
// 50 by 50 square.
Rect Bounds(const ScreenQuad& quad) {
  if (quad.rotation == 0.0f) return quad.rect;
  const float r = std::sqrt(quad.rect.width * quad.rect.width + quad.rect.height * quad.rect.height) * 0.5f;
  const Vector2 c = quad.rect.center();
  return Rect(c.x - r, c.y - r, 2.0f * r, 2.0f * r);
}

// Shrinks the request's rectangle about its middle to the picture's shape.
void FitAspect(DrawCommand& command, float aspect) {
  Rect& r = command.rect;
  // A 200 by 100 rectangle with aspect 1 is too wide: its width becomes 100 and x moves right by
  // 50. With aspect 4 it is too tall: its height becomes 50 and y moves down by 25.
  if (r.width / r.height > aspect) {
    const float w = r.height * aspect;
    r.x += (r.width - w) * 0.5f;
    r.width = w;
  } else {
    const float h = r.width / aspect;
    r.y += (r.height - h) * 0.5f;
    r.height = h;
  }
  // The pivot is relative to the rectangle's corner, so it has to follow the new size or a turned
  // picture would swing off its centre.
  command.pivot = {r.width * 0.5f, r.height * 0.5f};
}

// The sprite a world object shows now: its animator's frame, else its own.
std::string_view WorldSpriteName(const SpriteRenderer& sprite, const Animator* animator) {
  if (animator) {
    std::string_view frame = animator->currentFrame();
    if (!frame.empty()) return frame;
  }
  return sprite.sprite();
}

}  // namespace

// What the graphics of one canvas have in common: the camera for their corners, the canvas's layer
// and the height needed to flip y.
struct SceneRenderer::UiContext {
  const Camera* camera = nullptr;
  int layer = 0;
  int screenHeight = 0;
};

SceneRenderer::SceneRenderer(Engine& engine, RenderBackend& backend, std::shared_ptr<const SpriteTable> sprites)
    : engine_(&engine), backend_(&backend), sprites_(std::move(sprites)) {
  // A null table is replaced by an empty one, so the rest of the class can use sprites_ without
  // checking it.
  if (!sprites_) sprites_ = std::make_shared<SpriteTable>();
  // The callback captures this and runs in the engine's render phase. The renderer must stay at
  // its address while registered, and the engine must outlive it because the destructor
  // unregisters there.
  system_ = engine.AddSystem(FramePhase::Render, "SceneRenderer", [this] {
    BuildFrame(frame_);
    backend_->Draw(frame_);
  });
}

SceneRenderer::~SceneRenderer() { engine_->RemoveSystem(system_); }

const SpriteInfo* SceneRenderer::Lookup(const std::string& name, double seconds) {
  const SpriteInfo* info = sprites_->Resolve(name, seconds);
  // insert reports true only the first time a name is added, so a missing sprite is logged once
  // and not on every frame.
  if (!info && reportedMissing_.insert(name).second) log::Error("sprite \"" + name + "\" is not in the sprite table");
  return info;
}

void SceneRenderer::BuildFrame(RenderFrame& out) {
  out.passes.clear();
  const int width = backend_->screenWidth();
  const int height = backend_->screenHeight();
  // Canvases are brought up to date before any corners are read from them.
  Canvas::ForceUpdateCanvases(*engine_);
  std::vector<Canvas*> canvases;
  Canvas::GetRootCanvases(*engine_, canvases);
  DrawPass screen;
  screen.target = kScreenTarget;
  screen.width = width;
  screen.height = height;
  int layer = 0;
  // The layer is the canvas's place in the list, so graphics of a later canvas cover those of an
  // earlier one whatever their order values are.
  for (Canvas* canvas : canvases) AddCanvas(*canvas, layer++, out, screen.commands, height);
  SortDrawList(screen.commands);
  // The screen pass is collected in a local and appended last. Camera passes have joined the frame
  // by then, so they are drawn before the screen command that shows them.
  out.passes.push_back(std::move(screen));
}

void SceneRenderer::AddCanvas(Canvas& canvas, int layer, RenderFrame& frame, DrawList& screen, int screenHeight) {
  std::vector<Graphic*> graphics;
  CollectGraphics(canvas, graphics);
  UiContext context{canvas.eventCamera(), layer, screenHeight};
  for (Graphic* graphic : graphics) AddGraphic(*graphic, context, frame, screen);
}

void SceneRenderer::AddGraphic(Graphic& graphic, const UiContext& context, RenderFrame& frame, DrawList& screen) {
  RectTransform* rectTransform = graphic.rectTransform();
  if (!rectTransform || rectTransform->IsCollapsed()) return;
  const Color color = graphic.EffectiveColor();
  const ScreenQuad quad = QuadOf(rectTransform->GetWorldCorners(), context.camera, context.screenHeight);
  if (quad.rect.width <= 0.0f || quad.rect.height <= 0.0f) return;

  DrawCommand command;
  command.layer = context.layer;
  // The list is shared by the canvases and only grows, so its size is a rising number that makes
  // the sort keep the order in which graphics were collected.
  command.order = static_cast<int>(screen.size());
  command.rect = quad.rect;
  command.rotation = quad.rotation;
  command.pivot = {quad.rect.width * 0.5f, quad.rect.height * 0.5f};
  command.color = color;
  // Masks above the graphic cut it to their rectangles.
  for (Transform* t = graphic.transform().parent(); t; t = t->parent()) {
    const RectMask2D* mask = t->gameObject().GetComponent<RectMask2D>();
    if (!mask || !mask->isActiveAndEnabled()) continue;
    auto* maskRect = t->gameObject().GetComponent<RectTransform>();
    if (!maskRect) continue;
    const Rect area = Bounds(QuadOf(maskRect->GetWorldCorners(), context.camera, context.screenHeight));
    command.clip = command.hasClip ? Intersect(command.clip, area) : area;
    command.hasClip = true;
  }
  // This comes before the camera branch, so a camera image that is clipped away costs no world
  // pass.
  if (command.hasClip && (command.clip.width <= 0.0f || command.clip.height <= 0.0f)) return;
  const float localWidth = rectTransform->rect().width;
  // Target pixels per local unit, which scales borders and font sizes along with the element. A
  // rectangle 200 units wide shown 100 pixels wide gives 0.5, so font size 24 becomes 12.
  const float unitPixels = localWidth > 0.0f ? quad.rect.width / localWidth : 1.0f;

  if (auto* cameraImage = dynamic_cast<CameraImage*>(&graphic)) {
    Camera* camera = cameraImage->camera();
    if (!camera || !camera->isActiveAndEnabled()) return;
    DrawPass pass;
    // The screen pass is not in the list yet, so targets count up from 1 and never collide with
    // the screen's 0.
    pass.target = static_cast<int>(frame.passes.size()) + 1;
    pass.clearColor = cameraImage->background;
    // The picture is made at the size it is shown at, rounded to whole pixels; the lower limit of
    // 1 keeps a very thin image from asking for an empty target.
    const int w = std::clamp(static_cast<int>(std::lround(quad.rect.width)), 1, kMaxPicturePixels);
    const int h = std::clamp(static_cast<int>(std::lround(quad.rect.height)), 1, kMaxPicturePixels);
    BuildWorldPass(*camera, w, h, pass);
    command.kind = DrawKind::TargetPicture;
    command.target = pass.target;
    frame.passes.push_back(std::move(pass));
    screen.push_back(std::move(command));
    return;
  }
  if (auto* image = dynamic_cast<Image*>(&graphic)) {
    if (image->sprite().empty()) {
      command.kind = DrawKind::FilledRect;
      if (color.a > 0.0f) screen.push_back(std::move(command));
      return;
    }
    if (color.a <= 0.0f) return;
    // Pictures held in Resources take precedence, so one that shares a name with a table sprite
    // hides it and no lookup is made or logged.
    if (auto picture = engine_->resources().Load<PixelImage>(image->sprite()); picture && picture->width > 0) {
      command.kind = DrawKind::Sprite;
      command.name = image->sprite();
      command.pixels = picture;
      if (image->preserveAspect) FitAspect(command, static_cast<float>(picture->width) / static_cast<float>(picture->height));
      screen.push_back(std::move(command));
      return;
    }
    // UI sprites resolve on unscaled time while world sprites use scaled time, so a paused game
    // does not stop animated UI.
    const SpriteInfo* info = Lookup(image->sprite(), engine_->time().unscaledTimeAsDouble());
    if (!info) return;
    command.name = info->name;
    if (info->border) {
      command.kind = DrawKind::NineSlice;
      for (size_t i = 0; i < 4; ++i) command.border[i] = (*info->border)[i] * unitPixels;
    } else {
      command.kind = DrawKind::Sprite;
      if (image->preserveAspect) {
        // The picture's own size decides the shape when it is known; the sprite's size stands in
        // when its x is zero.
        const Vector2 shape = info->pictureSize.x > 0.0f ? info->pictureSize : info->size;
        FitAspect(command, shape.x / shape.y);
      }
    }
    command.flipX = quad.mirrored;
    screen.push_back(std::move(command));
    return;
  }
  if (auto* text = dynamic_cast<Text*>(&graphic)) {
    if (text->text().empty() || color.a <= 0.0f) return;
    command.kind = DrawKind::Text;
    command.name = text->drawnText();
    command.fontSize = static_cast<float>(text->fontSize) * unitPixels;
    command.alignment = text->alignment;
    command.lineSpacing = text->lineSpacing;
    // Text scaled below one pixel of font size is dropped, as is text that leaves nothing to draw.
    if (!command.name.empty() && command.fontSize >= 1.0f) screen.push_back(std::move(command));
  }
}

void SceneRenderer::BuildWorldPass(Camera& camera, int width, int height, DrawPass& out) {
  out.width = width;
  out.height = height;
  camera.SetScreenSize(width, height);
  // The orthographic size is half the visible height in world units: 600 pixels at size 5 give 600
  // / 10 = 60 pixels per unit. The width plays no part, so a wider picture shows more of the
  // world.
  const float pixelsPerUnit = static_cast<float>(height) / (2.0f * camera.orthographicSize());
  const Vector3 view = camera.viewPosition();
  const float halfW = static_cast<float>(width) * 0.5f;
  const float halfH = static_cast<float>(height) * 0.5f;
  const Rect visible(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
  DrawList& list = out.commands;
  const double seconds = engine_->time().timeAsDouble();

  // Find is used here instead of Lookup, so a table without the background sprite is accepted
  // silently.
  if (const SpriteInfo* back = sprites_->Find(kBackgroundSprite)) {
    // Tiles of the sprite's world size cover the picture, sliding sideways.
    const float tileW = back->size.x * pixelsPerUnit;
    const float tileH = back->size.y * pixelsPerUnit;
    // Because the tiles repeat, wrapping the slide at one tile width is not visible. Unscaled time
    // keeps it moving while the game is paused.
    const auto shift = static_cast<float>(
        std::fmod(engine_->time().unscaledTimeAsDouble() * kBackgroundScrollSpeed * width, static_cast<double>(tileW)));
    // fmod keeps the sign of its first argument, so its result lies between -tileH and tileH;
    // subtracting one more tile puts the first row at or above the top edge. With tileH = 100, a
    // remainder of 30 starts at -70 and one of -30 at -130.
    for (float y = std::fmod(halfH - view.y * pixelsPerUnit, tileH) - tileH; y < static_cast<float>(height); y += tileH) {
      for (float x = -shift; x < static_cast<float>(width); x += tileW) {
        DrawCommand tile;
        tile.kind = DrawKind::Sprite;
        // Other world commands keep the default layer 0, so this one puts the background behind
        // them even when their order is negative.
        tile.layer = -1;
        tile.name = kBackgroundSprite;
        tile.rect = Rect(x, y, tileW, tileH);
        list.push_back(std::move(tile));
      }
    }
  }

  // Places a picture of `size` world units whose pivot sits at `position`.
  auto place = [&](const SpriteInfo& info, Vector2 position, Vector2 scale, float rotation, bool flipX, bool flipY,
                   Color color, int order) {
    const float w = info.size.x * std::fabs(scale.x) * pixelsPerUnit;
    const float h = info.size.y * std::fabs(scale.y) * pixelsPerUnit;
    if (w <= 0.0f || h <= 0.0f || color.a <= 0.0f) return;
    // The view position lands in the middle of the picture, and y is subtracted because pixel rows
    // count downwards.
    const float px = (position.x - view.x) * pixelsPerUnit + halfW;
    const float py = halfH - (position.y - view.y) * pixelsPerUnit;
    DrawCommand command;
    command.kind = DrawKind::Sprite;
    command.order = order;
    command.name = info.name;
    // The sprite's pivot is a fraction measured from the bottom, the command's is in pixels from
    // the top. With pivot y = 0 the top edge is py - h, so the sprite stands on its position.
    command.rect = Rect(px - info.pivot.x * w, py - (1.0f - info.pivot.y) * h, w, h);
    command.pivot = {info.pivot.x * w, (1.0f - info.pivot.y) * h};
    command.rotation = -rotation;
    // A flip and a negative scale cancel each other, so the picture is mirrored when exactly one
    // of them applies.
    command.flipX = flipX != (scale.x < 0.0f);
    command.flipY = flipY != (scale.y < 0.0f);
    command.color = color;
    const Rect bounds = Bounds(ScreenQuad{command.rect, command.rotation, false});
    if (Intersect(bounds, visible).width <= 0.0f || Intersect(bounds, visible).height <= 0.0f) return;
    list.push_back(std::move(command));
  };

  std::vector<GameObject*> stack;
  const std::vector<GameObject*>& roots = camera.gameObject().scene().rootObjects();
  // Roots, and children below, are pushed in reverse so that they are popped in their natural
  // order, parents before children. The final sort is stable, so among equal sorting orders the
  // object visited later is drawn on top.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
  std::vector<SpriteRenderer*> sprites;
  while (!stack.empty()) {
    GameObject* object = stack.back();
    stack.pop_back();
    // Skipping here also leaves out the whole subtree, since the children have not been pushed
    // yet.
    if (!object->activeInHierarchy()) continue;
    const Transform& transform = object->transform();
    for (int i = transform.childCount() - 1; i >= 0; --i) stack.push_back(&transform.GetChild(i)->gameObject());

    if (const Tilemap* tilemap = object->GetComponent<Tilemap>(); tilemap && tilemap->enabled() && tilemap->tileSet()) {
      const Vector2 cell = tilemap->cellSize();
      for (const Tilemap::DrawnTile& tile : tilemap->drawnTiles()) {
        const TileDefinition* definition = tilemap->tileSet()->FindTile(tile.tileId);
        // A tile that names an object template is not painted as a picture, nor is one without a
        // sprite name.
        if (!definition || !definition->objectTemplate.empty() || definition->name.empty()) continue;
        const SpriteInfo* info = Lookup(definition->name, seconds);
        if (!info) continue;
        const Vector3 centre = tilemap->CellCenterWorld(tile.cell.x, tile.cell.y);
        // The cell size is passed as the scale, so a sprite one unit wide fills a cell of any
        // size; a cell of 2 by 2 draws it two units wide.
        place(*info, centre.xy(), cell, tile.rot90 ? 90.0f : 0.0f, tile.flipHorizontal, tile.flipVertical,
              Color::white(), kTileSortingOrder);
      }
    }
    object->GetComponents(sprites);
    // One animator serves all sprite renderers of the object: its current frame replaces each
    // one's own sprite, and its turn is added to the object's rotation.
    const Animator* animator = sprites.empty() ? nullptr : object->GetComponent<Animator>();
    for (SpriteRenderer* sprite : sprites) {
      if (!sprite->enabled()) continue;
      const std::string_view name = WorldSpriteName(*sprite, animator);
      if (name.empty()) continue;
      const SpriteInfo* info = Lookup(std::string(name), seconds);
      if (!info) continue;
      const Vector3 scale = transform.lossyScale();
      const float turn = animator ? animator->currentTurn() : 0.0f;
      place(*info, transform.position().xy(), scale.xy(), transform.rotation() + turn, sprite->flipX(),
            sprite->flipY(), sprite->color(), sprite->sortingOrder());
    }
    if (const ParticleBurst* burst = object->GetComponent<ParticleBurst>(); burst && burst->enabled()) {
      // A name missing from the table also leaves info null, so after the logged error such
      // particles are drawn as plain squares.
      const SpriteInfo* info = burst->sprite.empty() ? nullptr : Lookup(burst->sprite, seconds);
      for (const ParticleBurst::Particle& particle : burst->particles()) {
        const float size = burst->SizeOf(particle);
        const Color color = burst->ColorOf(particle);
        if (info) {
          // Particle positions are already in world space, so the object's own transform is not
          // applied; a burst stays behind when its object moves on.
          place(*info, particle.position, {size, size}, particle.rotation, false, false, color, burst->sortingOrder);
          continue;
        }
        DrawCommand dot;
        dot.kind = DrawKind::FilledRect;
        dot.order = burst->sortingOrder;
        const float px = (particle.position.x - view.x) * pixelsPerUnit + halfW;
        const float py = halfH - (particle.position.y - view.y) * pixelsPerUnit;
        const float side = size * pixelsPerUnit;
        dot.rect = Rect(px - side * 0.5f, py - side * 0.5f, side, side);
        dot.pivot = {side * 0.5f, side * 0.5f};
        dot.rotation = -particle.rotation;
        dot.color = color;
        if (side > 0.0f && color.a > 0.0f) list.push_back(std::move(dot));
      }
    }
  }
  // Tiles, sprites and particles were added object by object; sorting now lets sorting orders take
  // effect across objects.
  SortDrawList(list);
}

}  // namespace leapgrid
