// A timed script of player input for unattended runs (the game's screenshot
// mode): one event per line, "FRAME WHAT ARGUMENTS", in frame order.
//
//   # a comment; blank lines are ignored
//   30 tap 0.5 0.7       a finger taps (down and up in that frame)
//   40 click 0.5 0.7     the mouse's left button clicks
//   41 press 0.5 0.7     the left button goes down ... (move X Y, release X Y)
//   50 key space         a key goes down and up (keydown / keyup NAME alone)
//   60 pad a             a controller button goes down and up
//   70 text me@home.org  the word is typed into the focused text field
//   80 wheel 0.5 0.4 -3  the mouse wheel turns 3 lines towards the player there
//   90 clipboard H4sI... another program puts the word on the clipboard
//
// Positions are fractions of the window, x from the left and y from the top,
// so one script fits every window size. Key names: space, up, down, left,
// right, pageup, pagedown, home, end, w, enter, escape, tab, backspace, f11,
// shift, a letter or a digit. Pad
// buttons: a, b, x, y, start, back, up, down, left, right.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/vector.h"
#include "platform/input/key_code.h"

namespace leapgrid {

class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScriptedInput {
  enum class Kind { Tap, Click, Press, Move, Release, Key, KeyDown, KeyUp, Pad, Text, Wheel, Clipboard };
  int frame = 0;
  Kind kind = Kind::Tap;
  Vector2 at;  // fractions of the window, y from the top
  KeyCode key = KeyCode::None;
  std::string text;  // what Text types or Clipboard holds (UTF-8, one word)
  float lines = 0.0f;  // what Wheel turns, positive away from the player
};

// Throws InputScriptError naming the line that is wrong.
std::vector<ScriptedInput> ParseInputScript(std::string_view text, const std::string& sourceName);
std::vector<ScriptedInput> LoadInputScript(const std::filesystem::path& file);

}  // namespace leapgrid
