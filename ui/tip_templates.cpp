/*
 * Gives the prefab registry one builder per dialog; run on a root object, a builder adds the
 * dimming image, the box and the message, then that dialog's buttons. The children's names are the
 * contract with the UI manager, which looks them up directly under the root. Text and buttons are
 * therefore children of the root, and the box is a picture beside them, not their parent.
 */
#include "ui/tip_templates.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/prefab_registry.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_object.h"
#include "ui/ui_manager_base.h"
#include "ui/widgets/animated_button.h"

namespace leapgrid {

namespace {

constexpr Vector2 kBoxSize{800.0f, 500.0f};
constexpr Vector2 kButtonSize{240.0f, 100.0f};

// The root fills the tips root and dims what lies below; the box sits in the middle.
GameObject& DialogBox(GameObject& root) {
  auto& rect = root.AddComponent<RectTransform>();
  rect.StretchToParent();
  root.AddComponent<Image>().SetColor(Color{0.0f, 0.0f, 0.0f, 0.5f});
  GameObject& box = CreateUiObject(root.scene(), "Box", &root.transform(), kBoxSize);
  box.AddComponent<Image>().SetSprite("TipBox");
  // 740 x 320 and raised by 50, the text spans -110 to 210 around the middle, which keeps it 10
  // above the buttons' upper edge at -120.
  GameObject& tip = CreateUiObject(root.scene(), "Tip", &root.transform(), {kBoxSize.x - 60.0f, kBoxSize.y - 180.0f});
  RectOf(tip).SetAnchoredPosition({0.0f, 50.0f});
  Text& text = tip.AddComponent<Text>();
  text.fontSize = 44;
  text.alignment = TextAnchor::MiddleCenter;
  text.SetRaycastTarget(false);
  return box;
}

// The button's face is its picture ("TipButton" + name), so it needs no text.
void AddButton(GameObject& root, const std::string& name, Vector2 position) {
  GameObject& object = CreateUiObject(root.scene(), name, &root.transform(), kButtonSize);
  RectOf(object).SetAnchoredPosition(position);
  Image& face = object.AddComponent<Image>();
  face.SetSprite("TipButton" + name);
  object.AddComponent<AnimatedButton>().SetTargetGraphic(&face);
}

}  // namespace

void RegisterTipTemplates(PrefabRegistry& prefabs) {
  if (!prefabs.Contains(UiManagerServices::kTipUiPrefab)) {
    prefabs.Register(UiManagerServices::kTipUiPrefab, [](GameObject& root) {
      DialogBox(root);
      AddButton(root, "Close", {0.0f, -170.0f});
    });
  }
  if (!prefabs.Contains(UiManagerServices::kChoiceTipUiPrefab)) {
    prefabs.Register(UiManagerServices::kChoiceTipUiPrefab, [](GameObject& root) {
      DialogBox(root);
      // At 240 wide, the pair covers -300 to -60 and 60 to 300, leaving a gap of 120.
      AddButton(root, "Yes", {-180.0f, -170.0f});
      AddButton(root, "No", {180.0f, -170.0f});
    });
  }
  if (!prefabs.Contains(UiManagerServices::kAutoHideTipUiPrefab)) {
    prefabs.Register(UiManagerServices::kAutoHideTipUiPrefab, [](GameObject& root) { DialogBox(root); });
  }
}

}  // namespace leapgrid
