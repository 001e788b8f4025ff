// The panels as a player sees their boxes: every control of a panel (button,
// switch, slider, text field, drop-down) lies inside the panel's box (its
// "Box"), so none floats on the dimmed backdrop around it, in the hidden views
// of a panel as much as in the shown ones.
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "play/game_flow_fixture.h"

namespace leapgrid::testing {
namespace {

// The path of `object` below the scene's root, for the failure message.
std::string PathOf(const GameObject& object) {
  std::string path = object.name();
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

// The nearest panel box holding `object`, or null.
GameObject* BoxOf(GameObject& object) {
  for (Transform* t = object.transform().parent(); t; t = t->parent()) {
    if (t->gameObject().name() == "Box") return &t->gameObject();
  }
  return nullptr;
}

class PanelLayoutTest : public GameFlowTest {};

TEST_F(PanelLayoutTest, EveryControlOfAPanelLiesInsideItsBox) {
  BuildAndStart();
  int checked = 0;
  for (Selectable* widget : engine.scene().FindObjectsOfType<Selectable>(true)) {
    GameObject* box = BoxOf(widget->gameObject());
    auto* rect = widget->gameObject().GetComponent<RectTransform>();
    if (!box || !rect || rect->IsCollapsed()) continue;
    const auto outer = box->GetComponent<RectTransform>()->GetWorldCorners();
    const auto inner = rect->GetWorldCorners();
    // Lower left and upper right; a fraction of a unit of rounding is no gap.
    constexpr float kSlack = 0.5f;
    const bool inside = inner[0].x >= outer[0].x - kSlack && inner[0].y >= outer[0].y - kSlack &&
                        inner[2].x <= outer[2].x + kSlack && inner[2].y <= outer[2].y + kSlack;
    EXPECT_TRUE(inside) << PathOf(widget->gameObject()) << " reaches out of its box: (" << inner[0].x << ", "
                        << inner[0].y << ")-(" << inner[2].x << ", " << inner[2].y << ") in (" << outer[0].x << ", "
                        << outer[0].y << ")-(" << outer[2].x << ", " << outer[2].y << ")";
    ++checked;
  }
  EXPECT_GT(checked, 60) << "the panels' controls were found";
}

}  // namespace
}  // namespace leapgrid::testing
