#include "platform/ui/click_binding.h"

#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_test_fixture.h"

namespace leapgrid {
namespace {

class Counter : public Component {
 public:
  void Count() { ++clicks; }
  int clicks = 0;
};

class ClickBindingTest : public testing::UiFixture {};

// The handler reaches its component while it lives, by a member function or
// a callable, and does nothing once the component is gone though its object
// and the button stay.
TEST_F(ClickBindingTest, AClickReachesTheComponentOnlyWhileItExists) {
  GameObject& panel = Box("Panel", {0, 0}, {400, 400});
  Button& button = Box("Button", {0, 0}, {50, 50}).AddComponent<Button>();
  auto& counter = panel.AddComponent<Counter>();
  int reached = 0;
  BindClick(&button, counter, &Counter::Count);
  BindClick(&button, counter, [&reached](Counter& c) { reached += c.clicks; });
  BindClick(Handle<Button>(), counter, &Counter::Count);  // no button: nothing to bind
  button.Press();
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_EQ(reached, 1) << "handlers run in the order they were bound";

  scene.Destroy(&counter);
  Frame();
  button.Press();
  EXPECT_EQ(reached, 1);
}

// Any widget event binds the same way, its arguments passed on.
TEST_F(ClickBindingTest, AnEventPassesItsArgumentsToTheComponent) {
  auto& counter = Box("Panel", {0, 0}, {400, 400}).AddComponent<Counter>();
  UiEvent<int, bool> changed;
  BindEvent(changed, counter, [](Counter& c, int value, bool add) { c.clicks += add ? value : -value; });
  changed.Invoke(5, true);
  changed.Invoke(2, false);
  EXPECT_EQ(counter.clicks, 3);
}

}  // namespace
}  // namespace leapgrid
