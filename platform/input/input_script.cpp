/*
 * Reads a text script of player input, one event per line, into a list in frame order. A line
 * holds a frame number, the kind of input and that kind's arguments; anything from a `#` on is
 * dropped. `LoadInputScript` hands a file's text to `ParseInputScript`, which looks up keys and
 * pad buttons through two separate name lookups. The first bad line throws an `InputScriptError`
 * naming source and line, so a caller gets the whole script or nothing.
 */
#include "platform/input/input_script.h"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

namespace leapgrid {
namespace {

KeyCode KeyNamed(const std::string& name) {
  static const std::map<std::string, KeyCode> keys{
      {"space", KeyCode::Space},   {"up", KeyCode::UpArrow},       {"down", KeyCode::DownArrow},
      {"left", KeyCode::LeftArrow}, {"right", KeyCode::RightArrow}, {"enter", KeyCode::Return},
      {"escape", KeyCode::Escape}, {"tab", KeyCode::Tab},          {"backspace", KeyCode::Backspace},
      {"f11", KeyCode::F11},       {"shift", KeyCode::LeftShift},  {"pageup", KeyCode::PageUp},
      {"pagedown", KeyCode::PageDown}, {"home", KeyCode::Home},    {"end", KeyCode::End}};
  if (auto it = keys.find(name); it != keys.end()) return it->second;
  // Letters and digits are counted from A and Alpha0, so `c` is A + 2; this needs those codes to
  // be consecutive in KeyCode.
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'a'));
  }
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
  }
  return KeyCode::None;
}

KeyCode PadNamed(const std::string& name) {
  // Kept apart from the keys because names overlap: `a` and `up` mean other codes on a pad.
  static const std::map<std::string, KeyCode> buttons{
      {"a", KeyCode::GamepadA},         {"b", KeyCode::GamepadB},       {"x", KeyCode::GamepadX},
      {"y", KeyCode::GamepadY},         {"start", KeyCode::GamepadStart}, {"back", KeyCode::GamepadBack},
      {"up", KeyCode::GamepadUp},       {"down", KeyCode::GamepadDown}, {"left", KeyCode::GamepadLeft},
      {"right", KeyCode::GamepadRight}};
  auto it = buttons.find(name);
  return it == buttons.end() ? KeyCode::None : it->second;
}

}  // namespace

std::vector<ScriptedInput> ParseInputScript(std::string_view text, const std::string& source) {
  using Kind = ScriptedInput::Kind;
  static const std::map<std::string, Kind> kinds{
      {"tap", Kind::Tap},       {"click", Kind::Click},     {"press", Kind::Press},
      {"move", Kind::Move},     {"release", Kind::Release}, {"key", Kind::Key},
      {"keydown", Kind::KeyDown}, {"keyup", Kind::KeyUp},   {"pad", Kind::Pad},
      {"text", Kind::Text},     {"wheel", Kind::Wheel},     {"clipboard", Kind::Clipboard}};
  std::vector<ScriptedInput> out;
  std::istringstream lines{std::string(text)};
  std::string line;
  int number = 0;
  int lastFrame = 0;
  while (std::getline(lines, line)) {
    // Blank and comment lines count too, so the number matches the source text.
    ++number;
    const std::string where = source + " line " + std::to_string(number) + ": ";
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string frameWord;
    if (!(words >> frameWord)) continue;
    ScriptedInput event;
    size_t used = 0;
    try {
      event.frame = std::stoi(frameWord, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    // `used` must cover the whole word: `12x` parses as 12 but uses 2 of 3 characters and is
    // refused. A word that is no number or overflows throws, leaves 0 and fails the same test.
    if (used != frameWord.size() || event.frame < 0) throw InputScriptError(where + "a frame number must come first");
    // Equal frames pass, so several inputs can share one.
    if (event.frame < lastFrame) throw InputScriptError(where + "frames must not go back");
    lastFrame = event.frame;
    std::string what;
    if (!(words >> what) || kinds.count(what) == 0) throw InputScriptError(where + "unknown input \"" + what + "\"");
    event.kind = kinds.at(what);
    switch (event.kind) {
      case Kind::Key:
      case Kind::KeyDown:
      case Kind::KeyUp:
      case Kind::Pad: {
        std::string name;
        words >> name;
        // Case is ignored for these names only. The cast is needed because `tolower` is undefined
        // for negative char values.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        event.key = event.kind == Kind::Pad ? PadNamed(name) : KeyNamed(name);
        if (event.key == KeyCode::None) throw InputScriptError(where + "unknown key or button \"" + name + "\"");
        break;
      }
      case Kind::Text:
        // `>>` stops at white space, so one word is typed; a second is caught by the check for
        // extras below.
        if (!(words >> event.text)) throw InputScriptError(where + "text needs the word to type");
        break;
      case Kind::Clipboard:
        if (!(words >> event.text)) throw InputScriptError(where + "clipboard needs the word it holds");
        break;
      // The remaining kinds all take a position, and Wheel alone goes on to read its lines.
      default: {
        float x = -1.0f;
        float y = -1.0f;
        if (!(words >> x >> y) || x < 0.0f || x > 1.0f || y < 0.0f || y > 1.0f) {
          throw InputScriptError(where + "a position needs two fractions of the window from 0 to 1");
        }
        event.at = {x, y};
        if (event.kind == Kind::Wheel && !(words >> event.lines)) {
          throw InputScriptError(where + "a wheel turn needs its lines after the position");
        }
        break;
      }
    }
    std::string extra;
    if (words >> extra) throw InputScriptError(where + "unexpected \"" + extra + "\"");
    out.push_back(event);
  }
  return out;
}

std::vector<ScriptedInput> LoadInputScript(const std::filesystem::path& file) {
  // Binary mode can leave a carriage return at a line's end, which the word reads skip as white
  // space.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw InputScriptError("input script " + file.string() + " cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseInputScript(text.str(), file.string());
}

}  // namespace leapgrid
