/*
 * Sizes and places root canvases to fit the screen or their camera, then lays out the objects
 * beneath them. ForceUpdateCanvases collects the roots of every scene and updates each in turn.
 * Placement comes before the walk down the tree, because it fixes the scale and size that the
 * rects below build on. Walks through the hierarchy pass over disabled canvases, so a canvas under
 * a disabled one can still be a root.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/clone_map.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/layout_controller.h"
#include "platform/ui/rect_transform.h"

namespace leapgrid {
namespace {

Canvas* EnabledCanvasOn(const GameObject& o) {
  Canvas* c = o.GetComponent<Canvas>();
  return c && c->enabled() ? c : nullptr;
}

// Works from the top down: an object's own rect is updated first, then its layout controllers run,
// and only then are its active children visited.
void LayoutSubtree(GameObject& o) {
  if (auto* rt = o.GetComponent<RectTransform>()) rt->UpdateTransform();
  for (int i = 0; i < o.componentCount(); ++i) {
    Component& c = o.componentAt(i);
    auto* controller = dynamic_cast<LayoutController*>(&c);
    if (controller && c.isActiveAndEnabled()) controller->SetLayout();
  }
  Transform& t = o.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.GetChild(i)->gameObject();
    if (child.activeSelf()) LayoutSubtree(child);
  }
}

void CollectRoots(GameObject& o, std::vector<Canvas*>& out) {
  if (!o.activeInHierarchy()) return;
  if (Canvas* c = EnabledCanvasOn(o)) {
    out.push_back(c);
    return;  // nested canvases belong to this one
  }
  Transform& t = o.transform();
  for (int i = 0; i < t.childCount(); ++i) CollectRoots(t.GetChild(i)->gameObject(), out);
}

}  // namespace

// The lower bound keeps the factor above zero, since UpdatePlacement divides by it.
void Canvas::SetScaleFactor(float factor) { scaleFactor_ = std::max(0.01f, factor); }

void Canvas::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

Vector2 Canvas::screenSize() const {
  // An overlay covers the screen itself; a camera (the level camera filming
  // into a picture) says nothing about the screen's size.
  Camera* camera = renderMode_ == RenderMode::ScreenSpaceOverlay ? nullptr : worldCamera();
  // A canvas that is not an overlay and has no camera of its own uses the scene's main camera, and
  // failing that the stored screen size.
  if (!camera && renderMode_ != RenderMode::ScreenSpaceOverlay) camera = Camera::Main(scene());
  if (camera) return {static_cast<float>(camera->screenWidth()), static_cast<float>(camera->screenHeight())};
  return {static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)};
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    if (EnabledCanvasOn(t->gameObject())) return false;
  }
  return true;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    // Keeps overwriting on the way up, so the topmost enabled ancestor wins; with none, the canvas
    // is its own root.
    if (Canvas* c = EnabledCanvasOn(t->gameObject())) root = c;
  }
  return root;
}

Camera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  // The root's mode decides, whatever a nested canvas has set. In ScreenSpaceCamera mode without a
  // camera the result is null, as for an overlay.
  switch (root->renderMode_) {
    case RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case RenderMode::ScreenSpaceCamera:
      return root->worldCamera();
    case RenderMode::WorldSpace:
    default:
      return root->worldCamera() ? root->worldCamera() : Camera::Main(root->scene());
  }
}

void Canvas::UpdatePlacement() {
  auto* rt = GetComponent<RectTransform>();
  // Nested and world-space canvases keep the placement their own rect gives them.
  if (!rt || !isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
  Camera* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera() : nullptr;
  Vector2 pixels = camera ? Vector2{camera->pixelWidth(), camera->pixelHeight()} : screenSize();
  // Must precede the size computation below, which divides the pixels by the factor set here.
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
    SetScaleFactor(scaler->ScaleFactorFor(pixels));
  }

  Vector3 center;
  float scale = scaleFactor_;
  float rotation = 0.0f;
  if (camera) {
    center = camera->ViewportToWorldPoint({0.5f, 0.5f, planeDistance_});
    // World units per canvas unit. With an orthographic size of 5, 1000 pixels of height and a
    // factor of 2, this is 0.02; the canvas is 500 units high and so spans 10, the full view.
    scale = 2.0f * camera->orthographicSize() / pixels.y * scaleFactor_;
    rotation = camera->transform().rotation();
  } else {
    center = {pixels.x * 0.5f, pixels.y * 0.5f, 0.0f};
  }

  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta(pixels / scaleFactor_);
  Transform& t = transform();
  Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3::one();
  // Cancels the parent's scale so the canvas keeps its intended world scale; a zero parent scale
  // leaves the value undivided.
  auto divide = [](float value, float by) { return by != 0.0f ? value / by : value; };
  t.SetLocalScale({divide(scale, parentScale.x), divide(scale, parentScale.y), 1.0f});
  t.SetRotation(rotation);
  t.SetPosition(center);
  rt->UpdateTransform();
}

void Canvas::UpdateLayout() {
  UpdatePlacement();
  LayoutSubtree(gameObject());
}

void Canvas::OnCloned(const CloneMap& map) { worldCamera_ = map.Map(worldCamera_.Get()); }

void Canvas::GetRootCanvases(Engine& engine, std::vector<Canvas*>& out) {
  out.clear();
  for (size_t s = 0; s < engine.sceneCount(); ++s) {
    for (GameObject* root : engine.sceneAt(s).rootObjects()) CollectRoots(*root, out);
  }
  // Overlays go last whatever their sorting order: an overlay at -5 follows a world-space canvas
  // at 10. Equal orders keep scene and hierarchy order, because the sort is stable.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    // The mode is tested as well, since a world-space canvas also has a null event camera when no
    // main camera exists.
    bool aOverlay = a->eventCamera() == nullptr && a->renderMode() != RenderMode::WorldSpace;
    bool bOverlay = b->eventCamera() == nullptr && b->renderMode() != RenderMode::WorldSpace;
    if (aOverlay != bOverlay) return bOverlay;
    return a->sortingOrder() < b->sortingOrder();
  });
}

void Canvas::ForceUpdateCanvases(Engine& engine) {
  std::vector<Canvas*> roots;
  GetRootCanvases(engine, roots);
  for (Canvas* c : roots) c->UpdateLayout();
}

Canvas* FindCanvas(const GameObject& object) {
  // Starts at the object itself, so an enabled canvas on it is its own answer.
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    if (Canvas* c = EnabledCanvasOn(t->gameObject())) return c;
  }
  return nullptr;
}

void ForceRebuildLayoutImmediate(RectTransform& root) {
  // Only the root canvas's placement is refreshed here; layout controllers run just for the given
  // subtree. Without an enabled canvas above, placement is skipped and the rest still runs.
  if (Canvas* canvas = FindCanvas(root.gameObject())) canvas->rootCanvas()->UpdatePlacement();
  root.UpdateChain();
  LayoutSubtree(root.gameObject());
}

}  // namespace leapgrid
