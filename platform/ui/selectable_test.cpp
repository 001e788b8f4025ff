/*
 * Checks that a Button's interactable answer keeps up with changes to the groups and hierarchy
 * above it. A table of changes is applied one after another to the same objects, and after each
 * change and a frame the button is compared with the expected value, as is the static walk in
 * CanvasGroup.
 */
#include "platform/ui/selectable.h"

#include <functional>

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_test_fixture.h"

namespace leapgrid {
namespace {

class SelectableTest : public testing::UiFixture {};

// A selectable asks its groups every frame and keeps the groups it found
// between hierarchy changes: after every kind of change it must answer as a
// fresh walk over the hierarchy does.
TEST_F(SelectableTest, InteractableFollowsEveryChangeOfTheGroupsAbove) {
  GameObject& outer = Box("Outer", {0, 0}, {400, 400});
  GameObject& inner = Box("Inner", {0, 0}, {200, 200}, &outer);
  GameObject& elsewhere = Box("Elsewhere", {400, 0}, {200, 200});
  GameObject& widget = Box("Widget", {0, 0}, {50, 50}, &inner);
  auto& button = widget.AddComponent<Button>();
  auto& outerGroup = outer.AddComponent<CanvasGroup>();
  // Filled in by a later step; the lambdas capture it by reference, so they see the group once it
  // exists.
  CanvasGroup* innerGroup = nullptr;

  // Each step builds on the state left by those before it, so rows cannot be reordered or removed
  // alone. For example, the move back gives false only because the outer group still forbids and
  // the inner one has stopped ignoring it.
  const struct {
    const char* change;
    std::function<void()> apply;
    bool interactable;
  } steps[] = {
      {"an allowing group above", [] {}, true},
      {"the group forbids", [&] { outerGroup.interactable = false; }, false},
      {"the group is disabled", [&] { outerGroup.SetEnabled(false); }, true},
      {"the group is enabled again", [&] { outerGroup.SetEnabled(true); }, false},
      {"a nearer group ignores its parents", [&] {
         innerGroup = &inner.AddComponent<CanvasGroup>();
         innerGroup->ignoreParentGroups = true;
       }, true},
      {"it stops ignoring them", [&] { innerGroup->ignoreParentGroups = false; }, false},
      {"the widget moves out from under both", [&] { widget.transform().SetParent(&elsewhere.transform()); }, true},
      {"it moves back", [&] { widget.transform().SetParent(&inner.transform()); }, false},
      {"the outer group allows again", [&] { outerGroup.interactable = true; }, true},
      {"the nearer group forbids", [&] { innerGroup->interactable = false; }, false},
      {"the nearer group is destroyed", [&] { scene.Destroy(innerGroup); }, true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    Frame();
    // Checking the walk as well tells two failures apart: if both lines fail, suspect the table or
    // the group rules; if only the button's fails, suspect the groups it remembered.
    EXPECT_EQ(CanvasGroup::AllowsInteraction(widget), step.interactable) << "the reference walk";
    EXPECT_EQ(button.IsInteractable(), step.interactable);
  }
}

}  // namespace
}  // namespace leapgrid
