/*
 * Drives a drop-down through simulated pointer clicks and direct calls, and checks its value,
 * caption, events and the objects of its open list. The fixture builds one drop-down with three
 * options and records each onValueChanged in values, which lets the tests tell a real change from
 * a call that changed nothing. Items are looked up by path, so the tests depend on the object
 * names Show gives them. The last test covers Toggle on its own.
 */
#include "platform/ui/dropdown.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/toggle.h"
#include "platform/ui/ui_test_fixture.h"

namespace leapgrid {
namespace {

class DropdownTest : public testing::UiFixture {
 protected:
  DropdownTest() {
    GameObject& o = Box("Dropdown", {100, 400}, {200, 40});
    dropdown = &o.AddComponent<Dropdown>();
    GameObject& label = CreateStretchedUiObject(scene, "Label", &o.transform());
    caption = &label.AddComponent<Text>();
    dropdown->SetCaptionText(caption);
    // The value is still 0, so adding the options puts the first one in the caption.
    dropdown->AddOptions({"默认", "English", "Third"});
    dropdown->onValueChanged.Add([this](int v) { values.push_back(v); });
  }
  Dropdown* dropdown = nullptr;
  Text* caption = nullptr;
  std::vector<int> values;
};

TEST_F(DropdownTest, ChoosingAnItemOfTheOpenListSetsTheValue) {
  EXPECT_EQ(caption->text(), "默认");
  ASSERT_TRUE(ui.Click("Canvas/Dropdown"));
  ASSERT_TRUE(dropdown->isExpanded());
  // Item 0 is on because it is the current value, not because anything was clicked in the list.
  EXPECT_TRUE(ui.Find("Canvas/Dropdown List/Item 0: 默认")->GetComponent<Toggle>()->isOn());

  EXPECT_TRUE(ui.Click("Canvas/Dropdown List/Item 2: Third"));
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(caption->text(), "Third");
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(ui.Find("Canvas/Dropdown List"), nullptr) << "the list is gone at the end of the frame";

  // A click beside the open list closes it and changes nothing; the blocker
  // keeps the click from the drop-down below.
  ui.Click("Canvas/Dropdown");
  ASSERT_TRUE(dropdown->isExpanded());
  // Press and release at the same point, away from the list, land on the blocker.
  ui.PointerDownAt({700, 50});
  ui.PointerUpAt({700, 50});
  EXPECT_FALSE(dropdown->isExpanded());
  // Holds just the earlier choice of item 2; closing through the blocker adds no entry.
  EXPECT_EQ(values, (std::vector<int>{2}));

  // Destroying the drop-down while its list is open takes the list along.
  ui.Click("Canvas/Dropdown");
  ASSERT_NE(ui.Find("Canvas/Blocker"), nullptr);
  scene.Destroy(&dropdown->gameObject());
  Frame(2);
  EXPECT_EQ(ui.Find("Canvas/Blocker"), nullptr);
  EXPECT_EQ(ui.Find("Canvas/Dropdown List"), nullptr);
}

// A game gives its list its own look; the items keep their size and text.
TEST_F(DropdownTest, TheOpenListTakesTheLookItIsGiven) {
  dropdown->itemHeight = 60.0f;
  dropdown->itemSprite = "ItemFace";
  dropdown->itemFontSize = 30;
  dropdown->itemTextColor = Color::white();
  dropdown->checkSprite = "Tick";
  ASSERT_TRUE(ui.Click("Canvas/Dropdown"));
  GameObject* item = ui.Find("Canvas/Dropdown List/Item 0: 默认");
  // Stops here if the item is missing, as the lines below dereference it.
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetComponent<Image>()->sprite(), "ItemFace");
  // The height comes from itemHeight, set to 60 before the list was opened; a change made later
  // would not reach items already built.
  EXPECT_EQ(RectOf(*item).rect().height, 60.0f);
  const Text* label = ui.Find("Canvas/Dropdown List/Item 0: 默认/Item Label")->GetComponent<Text>();
  EXPECT_EQ(label->fontSize, 30);
  EXPECT_EQ(label->color().r, 1.0f);
  EXPECT_EQ(ui.Find("Canvas/Dropdown List/Item 0: 默认/Item Checkmark")->GetComponent<Image>()->sprite(), "Tick");
}

// The check is mostly in what follows the body: the fixture is torn down while the list and
// blocker still exist.
TEST_F(DropdownTest, TheSceneCanGoWithTheListOpen) {
  ASSERT_TRUE(ui.Click("Canvas/Dropdown"));
  EXPECT_TRUE(dropdown->isExpanded());
}

TEST_F(DropdownTest, TheValueStaysAnIndexOfTheOptions) {
  dropdown->SetValue(7);
  EXPECT_EQ(dropdown->value(), 2);
  dropdown->SetValue(-1);
  EXPECT_EQ(dropdown->value(), 0);
  dropdown->SetValue(0);
  // 7 is clamped to 2 and -1 to 0, giving two events; the explicit 0 matches the current value and
  // gives none.
  EXPECT_EQ(values, (std::vector<int>{2, 0})) << "no change, no call";
  // Moves off 0 first, so that the reset by ClearOptions can be seen.
  dropdown->SetValue(2);
  dropdown->ClearOptions();
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(caption->text(), "");
  dropdown->AddOptions({"only"});
  // No SetValue is needed: adding to an empty list shows option 0 by itself.
  EXPECT_EQ(caption->text(), "only");
}

TEST_F(DropdownTest, ToggleFlipsOnClickWhileInteractable) {
  GameObject& o = Box("Toggle", {500, 100}, {40, 40});
  auto& toggle = o.AddComponent<Toggle>();
  GameObject& check = Box("Checkmark", {5, 5}, {30, 30}, &o);
  toggle.SetGraphic(check.GetComponent<Image>());
  std::vector<bool> seen;
  toggle.onValueChanged.Add([&](bool on) { seen.push_back(on); });
  ui.Click("Canvas/Toggle");
  // A new toggle starts on, so the first click turns it off.
  EXPECT_FALSE(toggle.isOn());
  EXPECT_EQ(check.GetComponent<Image>()->EffectiveColor().a, 0.0f) << "the checkmark is hidden";
  toggle.SetInteractable(false);
  ui.Click("Canvas/Toggle");
  EXPECT_FALSE(toggle.isOn());
  // One entry for two clicks: the second came while the toggle was not interactable, so it neither
  // flipped nor notified.
  EXPECT_EQ(seen, (std::vector<bool>{false}));
}

}  // namespace
}  // namespace leapgrid
