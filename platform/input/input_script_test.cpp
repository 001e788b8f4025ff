/*
 * Feeds short scripts to ParseInputScript and compares the parsed events field by field, then
 * feeds it broken ones and checks the error text. A separate table test covers ActionsFor, which
 * turns a key plus the shift state into a list of actions. The tests share no state and need
 * neither a window nor an engine.
 */
#include "platform/input/input_script.h"

#include <gtest/gtest.h>

#include "platform/input/input_action.h"

namespace leapgrid {
namespace {

using Kind = ScriptedInput::Kind;

// The text has eleven lines but yields nine events, since the comment line and the blank line
// produce nothing. Two events share frame 40, so equal frame numbers are accepted and keep the
// order they were written in.
TEST(InputScriptTest, ReadsTimedTapsKeysAndButtons) {
  const auto script = ParseInputScript(
      "# start, then jump twice\n"
      "30 tap 0.5 0.75\n"
      "\n"
      "40 click 0 1   # corner\n"
      "40 key Space\n"
      "50 pad a\n"
      "60 keydown w\n"
      "65 key PageDown\n"
      "70 text 名字@example.org\n"
      "80 wheel 0.5 0.4 -3\n"
      "90 clipboard H4sIAAAA+/9=\n",
      "script");
  // An assertion that ends the test, because the checks below index the list up to 8.
  ASSERT_EQ(script.size(), 9u);
  EXPECT_EQ(script[0].frame, 30);
  EXPECT_EQ(script[0].kind, Kind::Tap);
  EXPECT_EQ(script[0].at, Vector2(0.5f, 0.75f));
  EXPECT_EQ(script[1].kind, Kind::Click);
  // The script writes Space with a capital, so key names match whatever their case.
  EXPECT_EQ(script[2].key, KeyCode::Space);
  EXPECT_EQ(script[3].kind, Kind::Pad);
  EXPECT_EQ(script[3].key, KeyCode::GamepadA);
  EXPECT_EQ(script[4].kind, Kind::KeyDown);
  EXPECT_EQ(script[4].key, KeyCode::W);
  EXPECT_EQ(script[5].key, KeyCode::PageDown);
  EXPECT_EQ(script[6].kind, Kind::Text);
  EXPECT_EQ(script[6].text, "名字@example.org");
  EXPECT_EQ(script[7].kind, Kind::Wheel);
  EXPECT_EQ(script[7].at, Vector2(0.5f, 0.4f));
  EXPECT_EQ(script[7].lines, -3.0f);
  EXPECT_EQ(script[8].kind, Kind::Clipboard);
  EXPECT_EQ(script[8].text, "H4sIAAAA+/9=");
}

// Each entry must fail on its own; the last one consists of two lines that are valid alone and
// wrong only in that order.
TEST(InputScriptTest, AWrongLineIsNamed) {
  const char* bad[] = {
      "tap 0.5 0.5",        // no frame
      "10 jump",            // unknown input
      "10 tap 0.5",         // one coordinate
      "10 tap 1.5 0.5",     // off the window
      "10 key nosuchkey",   //
      "10 pad z",           //
      "10 key space extra", //
      "10 text",            // nothing to type
      "10 wheel 0.5 0.5",   // no lines to turn
      "10 clipboard",       // nothing to hold
      "20 key a\n10 key b", // frames going back
  };
  for (const char* text : bad) {
    try {
      ParseInputScript(text, "s.txt");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const InputScriptError& error) {
      EXPECT_NE(std::string(error.what()).find("s.txt line "), std::string::npos) << error.what();
    }
  }
  // A file that cannot be read raises the same exception type as a bad line, so callers need one
  // handler.
  EXPECT_THROW(LoadInputScript("/no/such/script"), InputScriptError);
}

// The lists are compared in order: UpArrow must give Jump before FocusUp. Q stands for keys
// without an action, which give an empty list.
TEST(InputActionTest, KeysAndButtonsMeanTheSameActions) {
  using A = InputAction;
  struct Case {
    KeyCode key;
    bool shift;
    std::vector<A> actions;
  };
  const Case cases[] = {
      {KeyCode::Space, false, {A::Jump}},
      {KeyCode::W, false, {A::Jump}},
      {KeyCode::UpArrow, false, {A::Jump, A::FocusUp}},
      {KeyCode::GamepadA, false, {A::Jump, A::Confirm}},
      {KeyCode::Return, false, {A::Confirm}},
      {KeyCode::KeypadEnter, false, {A::Confirm}},
      {KeyCode::Escape, false, {A::Back}},
      {KeyCode::GamepadB, false, {A::Back}},
      {KeyCode::Tab, false, {A::FocusNext}},
      {KeyCode::Tab, true, {A::FocusPrevious}},
      {KeyCode::DownArrow, false, {A::FocusDown}},
      {KeyCode::GamepadDown, false, {A::FocusDown}},
      {KeyCode::GamepadLeft, false, {A::FocusLeft}},
      {KeyCode::RightArrow, false, {A::FocusRight}},
      {KeyCode::Q, false, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ActionsFor(c.key, c.shift), c.actions) << static_cast<int>(c.key);
}

}  // namespace
}  // namespace leapgrid
