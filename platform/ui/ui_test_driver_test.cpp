/*
 * Checks the driver through real widgets on the fixture's canvas: that Click gives the right
 * reason when a widget is not reached, and that a cloned button is independent of its template.
 * Clicks are counted by listeners, so the tests see what arrived as well as what Click returned.
 */
#include "platform/ui/ui_test_driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_test_fixture.h"

namespace leapgrid {
namespace {

using UiTestDriverTest = testing::UiFixture;

TEST_F(UiTestDriverTest, ClickReportsWhyAWidgetWasNotReached) {
  GameObject& panel = Box("Panel", {0, 0}, {400, 400});
  // The panel sits at the canvas corner, so the button's centre is at (10 + 40, 10 + 20) = (50,
  // 30) on screen.
  GameObject& close = Box("Close", {10, 10}, {80, 40}, &panel);
  int clicks = 0;
  close.AddComponent<Button>().onClick.Add([&] { ++clicks; });

  struct Case {
    const char* name;
    const char* path;
    std::function<void()> change;
    std::function<void()> undo;
    const char* failure;
  };
  // The cases share one scene and run in order, so each undo must leave the button reachable for
  // the next.
  const Case cases[] = {
      {"reached", "Canvas/Panel/Close", [] {}, [] {}, ""},
      {"missing", "Canvas/Panel/Yes", [] {}, [] {}, "Canvas/Panel/Yes: no such object"},
      {"hidden panel", "Canvas/Panel/Close", [&] { panel.SetActive(false); }, [&] { panel.SetActive(true); },
       "Canvas/Panel/Close: not active"},
      {"scaled to 0", "Canvas/Panel/Close", [&] { close.transform().SetLocalScale(Vector3::zero()); },
       [&] { close.transform().SetLocalScale(Vector3::one()); }, "Canvas/Panel/Close: has no area on screen (scale 0)"},
      {"covered", "/Canvas/Panel/Close",
       [&] { Box("Cover", {0, 0}, {800, 600}); }, [&] { ui.Find("Canvas/Cover")->SetActive(false); },
       "/Canvas/Panel/Close: covered by Canvas/Cover"},
  };
  for (const Case& c : cases) {
    c.change();
    clicks = 0;
    EXPECT_EQ(ui.Click(c.path), std::string(c.failure).empty()) << c.name;
    EXPECT_EQ(ui.lastFailure(), c.failure) << c.name;
    EXPECT_EQ(clicks, std::string(c.failure).empty() ? 1 : 0) << c.name;
    c.undo();
  }
}

TEST_F(UiTestDriverTest, CopiesOfATemplateGetTheirOwnGraphicsAndNoListeners) {
  GameObject& original = Box("TipButton", {0, 0}, {100, 50});
  auto& button = original.AddComponent<Button>();
  Box("Label", {0, 0}, {100, 50}, &original).AddComponent<Text>().SetText("Close");
  int originalClicks = 0;
  button.onClick.Add([&] { ++originalClicks; });
  original.SetActive(false);

  GameObject& copy = scene.Instantiate(original, &canvas->transform());
  copy.SetName("Copy");
  copy.SetActive(true);
  auto* copied = copy.GetComponent<Button>();
  // The button must point at the image of the copy, not at the one of the template it was cloned
  // from.
  EXPECT_EQ(copied->targetGraphic(), copy.GetComponent<Image>());
  int copyClicks = 0;
  copied->onClick.Add([&] { ++copyClicks; });
  // The click lands on the label, which has no Button of its own, and must still reach the one on
  // its parent.
  EXPECT_TRUE(ui.Click("Canvas/Copy/Label"));
  EXPECT_EQ(copyClicks, 1);
  EXPECT_EQ(originalClicks, 0);
  EXPECT_EQ(copy.transform().Find("Label")->gameObject().GetComponent<Text>()->text(), "Close");
}

}  // namespace
}  // namespace leapgrid
