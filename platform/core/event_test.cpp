/*
 * Changes an Event's listeners from inside its own callbacks and checks who is called on this
 * Invoke and the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/event.h"

namespace leapgrid {
namespace {

TEST(EventTest, ListenersChangingDuringInvokeAreSafe) {
  Event<int> event;
  std::vector<std::string> calls;
  ListenerId second;
  ListenerId self;
  event.Add([&](int v) {
    calls.push_back("first " + std::to_string(v));
    event.Remove(second);  // removed before its turn: not called
    event.Add([&](int w) { calls.push_back("added " + std::to_string(w)); });
  });
  second = event.Add([&](int) { calls.push_back("second"); });
  self = event.Add([&](int) {
    calls.push_back("self");
    event.Remove(self);  // removing the running listener is fine
  });
  event.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "self"}));
  calls.clear();
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "added 2"}));
  // The first listener plus one "added" from each of the two Invokes; second and self were removed
  // during the first one.
  EXPECT_EQ(event.count(), 3u);
  EXPECT_FALSE(event.Remove(second)) << "already gone";
  event.RemoveAll();
  event.Invoke(3);
  // Still the two calls of Invoke(2), so the third Invoke reached nobody.
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_TRUE(event.empty());
}

}  // namespace
}  // namespace leapgrid
