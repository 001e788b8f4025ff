/*
 * Builds the logo scene's object tree and links its parts. The controller holds the canvas group
 * it fades, and the bar's component reads the load through the controller each frame. Both links
 * are handles, so the bar does nothing once either target is gone.
 */
#include "app/logo_scene_layout.h"

#include <algorithm>

#include "app/logo_scene.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_object.h"

namespace leapgrid {
namespace {

constexpr Vector2 kReference{1080.0f, 1920.0f};
constexpr Color kBackdrop{0.07f, 0.08f, 0.14f, 1.0f};
constexpr Color kBarBack{1.0f, 1.0f, 1.0f, 0.15f};
constexpr Color kBarFill{0.98f, 0.78f, 0.25f, 1.0f};
constexpr float kBarWidth = 600.0f;

// Fills the bar from the load's progress every frame.
class LoadBar : public Component {
 public:
  Handle<LogoScene> logo;
  Handle<RectTransform> fill;

 protected:
  void Update() override {
    LogoScene* scene = logo.Get();
    RectTransform* bar = fill.Get();
    if (!scene || !bar) return;
    // Loading alone ends at 0.9, so that counts as a full bar: 0.45 gives half, 300 units wide.
    // The limit keeps the bar at its width when progress reaches 1, and a load not yet started
    // shows as empty.
    const float progress = scene->load() ? std::min(1.0f, scene->load()->progress() / LogoScene::kLoadedProgress) : 0.0f;
    bar->SetSizeDelta({kBarWidth * progress, bar->sizeDelta().y});
  }
};

}  // namespace

LogoScene& BuildLogoScene(Scene& scene) {
  GameObject& canvasObject = CreateUiObject(scene, "LogoCanvas", nullptr, kReference);
  canvasObject.AddComponent<Canvas>();
  CanvasScaler& scaler = canvasObject.AddComponent<CanvasScaler>();
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = kReference;
  scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
  // On the canvas object itself, so that one alpha fades the backdrop, picture and bar together.
  CanvasGroup& group = canvasObject.AddComponent<CanvasGroup>();

  GameObject& backdrop = CreateStretchedUiObject(scene, "Backdrop", &canvasObject.transform());
  backdrop.AddComponent<Image>().SetColor(kBackdrop);
  GameObject& logo = CreateUiObject(scene, "Logo", &canvasObject.transform(), {800.0f, 800.0f});
  RectOf(logo).SetAnchoredPosition({0.0f, 150.0f});
  Image& picture = logo.AddComponent<Image>();
  picture.SetSprite("Logo");
  picture.preserveAspect = true;

  GameObject& bar = CreateUiObject(scene, "LoadBar", &canvasObject.transform(), {kBarWidth, 16.0f});
  RectOf(bar).SetAnchoredPosition({0.0f, -500.0f});
  bar.AddComponent<Image>().SetColor(kBarBack);
  GameObject& fill = CreateUiObject(scene, "Fill", &bar.transform(), {0.0f, 16.0f});
  RectTransform& fillRect = RectOf(fill);
  // Anchor and pivot both sit at the middle of the left edge, so a growing width extends the fill
  // to the right only.
  fillRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
  fillRect.SetPivot({0.0f, 0.5f});
  fillRect.SetAnchoredPosition({0.0f, 0.0f});
  fill.AddComponent<Image>().SetColor(kBarFill);

  LogoScene& controller = scene.CreateGameObject("LogoScene").AddComponent<LogoScene>();
  controller.canvasGroup = &group;
  LoadBar& loadBar = bar.AddComponent<LoadBar>();
  loadBar.logo = &controller;
  loadBar.fill = &fillRect;
  return controller;
}

}  // namespace leapgrid
