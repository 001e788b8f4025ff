/*
 * Turns SDL events into InputEvents and, in the other direction, turns scripted input into SDL
 * events. PumpEvents empties SDL's queue, calls the window hooks and passes each event to Handle,
 * which translates it and appends the result to queue_; Poll later moves that queue to the caller.
 * PushScripted feeds the front of the same path, so scripted input passes through the same filters
 * and conversions as a player's. SetWindowSize and SetViewport must be current before Handle runs,
 * because positions are converted when an event is handled, not when it is polled.
 */
#include "platform/input/sdl/sdl_input.h"

#include <SDL.h>

#include <algorithm>

namespace leapgrid {

namespace {

// One row pairs an SDL code with a KeyCode and is searched from either side. Where two rows share
// a KeyCode, the earlier one wins in the reverse search: Escape gives SDLK_ESCAPE, not
// SDLK_AC_BACK, so the order of the rows matters.
struct KeyPair {
  int32_t sdl;
  KeyCode key;
};

// Keys outside the letter, digit and function-key ranges.
constexpr KeyPair kKeys[] = {
    {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_DELETE, KeyCode::Delete},       {SDLK_TAB, KeyCode::Tab},
    {SDLK_RETURN, KeyCode::Return},       {SDLK_KP_ENTER, KeyCode::KeypadEnter}, {SDLK_ESCAPE, KeyCode::Escape},
    {SDLK_SPACE, KeyCode::Space},         {SDLK_LEFT, KeyCode::LeftArrow},      {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_UP, KeyCode::UpArrow},          {SDLK_DOWN, KeyCode::DownArrow},      {SDLK_HOME, KeyCode::Home},
    {SDLK_END, KeyCode::End},             {SDLK_PAGEUP, KeyCode::PageUp},       {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_LSHIFT, KeyCode::LeftShift},    {SDLK_RSHIFT, KeyCode::RightShift},   {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RCTRL, KeyCode::RightControl},  {SDLK_LALT, KeyCode::LeftAlt},        {SDLK_RALT, KeyCode::RightAlt},
    {SDLK_BACKQUOTE, KeyCode::BackQuote}, {SDLK_SLASH, KeyCode::Slash},         {SDLK_AC_BACK, KeyCode::Escape},
};

constexpr KeyPair kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, KeyCode::GamepadA},
    {SDL_CONTROLLER_BUTTON_B, KeyCode::GamepadB},
    {SDL_CONTROLLER_BUTTON_X, KeyCode::GamepadX},
    {SDL_CONTROLLER_BUTTON_Y, KeyCode::GamepadY},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KeyCode::GamepadLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyCode::GamepadRightShoulder},
    {SDL_CONTROLLER_BUTTON_BACK, KeyCode::GamepadBack},
    {SDL_CONTROLLER_BUTTON_START, KeyCode::GamepadStart},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::GamepadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::GamepadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::GamepadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::GamepadRight},
};

int KeyOffset(KeyCode key, KeyCode first) { return static_cast<int>(key) - static_cast<int>(first); }

}  // namespace

// Letters, digits and F1 to F12 are mapped by their distance from the start of the range, so
// SDLK_c becomes A + 2, which is C. This relies on KeyCode keeping those three ranges contiguous
// and in the same order as SDL.
KeyCode KeyFromSdl(int32_t key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  for (const KeyPair& pair : kKeys) {
    if (pair.sdl == key) return pair.key;
  }
  return KeyCode::None;
}

// The inverse of KeyFromSdl, used to build scripted key events. A key without an SDL counterpart
// gives SDLK_UNKNOWN, which KeyFromSdl maps back to None, so Handle drops such an event.
int32_t SdlKeyFor(KeyCode key) {
  if (key >= KeyCode::A && key <= KeyCode::Z) return SDLK_a + KeyOffset(key, KeyCode::A);
  if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) return SDLK_0 + KeyOffset(key, KeyCode::Alpha0);
  if (key >= KeyCode::F1 && key <= KeyCode::F12) return SDLK_F1 + KeyOffset(key, KeyCode::F1);
  for (const KeyPair& pair : kKeys) {
    if (pair.key == key) return pair.sdl;
  }
  return SDLK_UNKNOWN;
}

KeyCode KeyFromControllerButton(int button) {
  for (const KeyPair& pair : kButtons) {
    if (pair.sdl == button) return pair.key;
  }
  return KeyCode::None;
}

int ControllerButtonFor(KeyCode key) {
  for (const KeyPair& pair : kButtons) {
    if (pair.key == key) return pair.sdl;
  }
  return SDL_CONTROLLER_BUTTON_INVALID;
}

namespace {

// Holding one of these keys keeps erasing or moving the caret. For other keys a repeat would look
// like a fresh press, so a held Space would jump again and again.
bool RepeatsWhileHeld(KeyCode key) {
  switch (key) {
    case KeyCode::Backspace:
    case KeyCode::Delete:
    case KeyCode::LeftArrow:
    case KeyCode::RightArrow:
    case KeyCode::Home:
    case KeyCode::End:
      return true;
    default:
      return false;
  }
}

PointerButton ButtonFromSdl(Uint8 button) {
  if (button == SDL_BUTTON_RIGHT) return PointerButton::Right;
  if (button == SDL_BUTTON_MIDDLE) return PointerButton::Middle;
  return PointerButton::Left;
}

}  // namespace

// Stops SDL from making touch events out of the mouse, so that a click does not arrive a second
// time as a finger. The opposite case, mouse events made from touches, is filtered in Handle.
SdlInput::SdlInput() { SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0"); }

SdlInput::~SdlInput() {
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

// Window sizes are kept at 1 or more because FromWindow and SetTextInput divide by them. A missing
// drawable size falls back to the window size, which gives a scale of 1.
void SdlInput::SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  windowWidth_ = windowWidth > 0 ? windowWidth : 1;
  windowHeight_ = windowHeight > 0 ? windowHeight : 1;
  pixelWidth_ = pixelWidth > 0 ? pixelWidth : windowWidth_;
  pixelHeight_ = pixelHeight > 0 ? pixelHeight : windowHeight_;
}

// If either side is not positive, both are stored as 0, so a test of the width alone tells whether
// a viewport is set.
void SdlInput::SetViewport(int x, int y, int width, int height) {
  viewportX_ = x;
  viewportY_ = y;
  viewportWidth_ = width > 0 && height > 0 ? width : 0;
  viewportHeight_ = width > 0 && height > 0 ? height : 0;
}

// Takes drawable pixels from the top left. With a viewport at (200, 0) of 400 x 600, the pixel
// (300, 100) becomes (300 - 200, 600 - 100) = (100, 500).
Vector2 SdlInput::FromPixels(float x, float y) const {
  const float height = static_cast<float>(viewportWidth_ > 0 ? viewportHeight_ : pixelHeight_);
  return {x - static_cast<float>(viewportX_), height - (y - static_cast<float>(viewportY_))};
}

Vector2 SdlInput::FromWindow(float x, float y) const {
  const float sx = static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
  return FromPixels(x * sx, y * sy);
}

// SDL gives touch positions as fractions of the window, so they are scaled by the drawable size
// directly, without the window ratio.
Vector2 SdlInput::FromTouch(float x, float y) const {
  return FromPixels(x * static_cast<float>(pixelWidth_), y * static_cast<float>(pixelHeight_));
}

// Looks up the small pointer id for an SDL finger id, and hands out a new one only when create is
// set. The result -2 means the finger is unknown; callers that pass false test for a negative id.
// With ids 0 and 1 in use, lifting the finger that holds 0 makes 0 the next id given.
int SdlInput::PointerForFinger(int64_t finger, bool create) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  if (!create) return -2;
  // The smallest id no finger down now has.
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& entry) { return entry.second == id; })) ++id;
  fingers_.emplace(finger, id);
  return id;
}

void SdlInput::OpenControllers() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    if (SDL_GameController* controller = SDL_GameControllerOpen(i)) {
      // Keyed by instance id, because the removal event names a controller by that id and not by
      // the device index used to open it.
      controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] = controller;
    }
  }
}

void SdlInput::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return;
      const Vector2 at = FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      const PointerButton button = ButtonFromSdl(event.button.button);
      queue_.push_back(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown(kMousePointerId, at, button)
                                                         : InputEvent::PointerUp(kMousePointerId, at, button));
      return;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      queue_.push_back(InputEvent::PointerMove(
          kMousePointerId, FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))));
      return;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
      // A flipped wheel reports its values with the opposite sign, so multiplying by -1 restores
      // the usual direction: 1.5 becomes -1.5.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      const Vector2 at = FromWindow(static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY));
      queue_.push_back(InputEvent::Scroll(at, Vector2(event.wheel.preciseX, event.wheel.preciseY) * flip));
      return;
    }
    case SDL_FINGERDOWN: {
      const int id = PointerForFinger(event.tfinger.fingerId, true);
      queue_.push_back(InputEvent::PointerDown(id, FromTouch(event.tfinger.x, event.tfinger.y)));
      return;
    }
    case SDL_FINGERMOTION: {
      // Only a finger that went down here may move or lift; motion from an unknown finger creates
      // no pointer.
      const int id = PointerForFinger(event.tfinger.fingerId, false);
      if (id >= 0) queue_.push_back(InputEvent::PointerMove(id, FromTouch(event.tfinger.x, event.tfinger.y)));
      return;
    }
    case SDL_FINGERUP: {
      const int id = PointerForFinger(event.tfinger.fingerId, false);
      if (id < 0) return;
      queue_.push_back(InputEvent::PointerUp(id, FromTouch(event.tfinger.x, event.tfinger.y)));
      // Erased after the id has been used for the event, which frees the id for the next finger.
      fingers_.erase(event.tfinger.fingerId);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const KeyCode key = KeyFromSdl(event.key.keysym.sym);
      if (key == KeyCode::None) return;
      if (event.type == SDL_KEYDOWN && event.key.repeat != 0 && !RepeatsWhileHeld(key)) return;
      queue_.push_back(event.type == SDL_KEYDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
      return;
    }
    case SDL_TEXTINPUT:
      queue_.push_back(InputEvent::Text(event.text.text));
      return;
    case SDL_TEXTEDITING:
      queue_.push_back(InputEvent::Composition(event.edit.text));
      return;
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device, which is a device index; for a removed one it is the instance id. The
      // map is therefore filled with the id asked from the opened controller.
      if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] = controller;
      }
      return;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = controllers_.find(event.cdevice.which);
      if (it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
      }
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const KeyCode key = KeyFromControllerButton(event.cbutton.button);
      if (key == KeyCode::None) return;
      queue_.push_back(event.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
      return;
    }
    default:
      return;
  }
}

// An event that triggers a hook still goes on to Handle, so F11 toggles full screen and also
// arrives as a key. Hooks run in the middle of the loop, before the events behind them are read.
// Each hook may be left empty.
void SdlInput::PumpEvents(const WindowHooks& hooks) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        if (hooks.onQuit) hooks.onQuit();
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && hooks.onResized) hooks.onResized();
        break;
      case SDL_KEYDOWN:
        // Without the repeat test, holding F11 would switch the mode back and forth.
        if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0 && hooks.onToggleFullScreen) {
          hooks.onToggleFullScreen();
        }
        break;
      default:
        break;
    }
    Handle(event);
  }
}

// Events are only queued here; they reach the game when PumpEvents next runs and Poll follows. A
// clipboard entry is the exception and takes effect at once.
void SdlInput::PushScripted(const ScriptedInput& input, unsigned windowId, int windowWidth, int windowHeight) {
  using Kind = ScriptedInput::Kind;
  // Mouse events carry whole window points, so the fractions are scaled and cut to integers: (0.5,
  // 0.25) in a 400 x 300 window is (200, 75). Finger events keep the fractions, as SDL expects
  // them.
  const auto x = static_cast<Sint32>(input.at.x * static_cast<float>(windowWidth));
  const auto y = static_cast<Sint32>(input.at.y * static_cast<float>(windowHeight));
  // SDL copies the event into its queue, so passing the address of a local is enough.
  auto push = [](SDL_Event event) { SDL_PushEvent(&event); };
  auto mouseButton = [&](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = windowId;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    push(e);
  };
  auto finger = [&](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 1;
    e.tfinger.x = input.at.x;
    e.tfinger.y = input.at.y;
    e.tfinger.pressure = 1.0f;
    e.tfinger.windowID = windowId;
    push(e);
  };
  auto key = [&](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = windowId;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SdlKeyFor(input.key);
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    push(e);
  };
  auto button = [&](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = -1;
    e.cbutton.button = static_cast<Uint8>(ControllerButtonFor(input.key));
    e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    push(e);
  };
  auto wheel = [&] {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = windowId;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.y = static_cast<Sint32>(input.lines);
    e.wheel.preciseY = input.lines;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    push(e);
  };
  auto motion = [&] {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowId;
    e.motion.x = x;
    e.motion.y = y;
    push(e);
  };
  switch (input.kind) {
    case Kind::Tap:
      finger(SDL_FINGERDOWN);
      finger(SDL_FINGERUP);
      break;
    case Kind::Click:
      // The motion goes first so that the pointer is already at the spot when the button changes,
      // as with a real mouse.
      motion();
      mouseButton(SDL_MOUSEBUTTONDOWN);
      mouseButton(SDL_MOUSEBUTTONUP);
      break;
    case Kind::Press:
      motion();
      mouseButton(SDL_MOUSEBUTTONDOWN);
      break;
    case Kind::Move:
      motion();
      break;
    case Kind::Wheel:
      motion();
      wheel();
      break;
    case Kind::Release:
      motion();
      mouseButton(SDL_MOUSEBUTTONUP);
      break;
    case Kind::Key:
      key(SDL_KEYDOWN);
      key(SDL_KEYUP);
      break;
    case Kind::KeyDown:
      key(SDL_KEYDOWN);
      break;
    case Kind::KeyUp:
      key(SDL_KEYUP);
      break;
    case Kind::Pad:
      button(SDL_CONTROLLERBUTTONDOWN);
      button(SDL_CONTROLLERBUTTONUP);
      break;
    case Kind::Text:
      // SDL carries typed text in pieces of at most 31 bytes, cut between characters.
      for (size_t at = 0; at < input.text.size();) {
        // Leaves one byte for the terminating zero, then steps back while the cut would fall on a
        // UTF-8 continuation byte. Eleven characters of 3 bytes make 33 bytes: the first cut at 31
        // moves back to 30, and the last 3 bytes form a second event.
        size_t end = std::min(at + sizeof(SDL_TextInputEvent::text) - 1, input.text.size());
        while (end < input.text.size() && (static_cast<unsigned char>(input.text[end]) & 0xC0) == 0x80) --end;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = windowId;
        input.text.copy(e.text.text, end - at, at);
        push(e);
        at = end;
      }
      break;
    case Kind::Clipboard:
      SDL_SetClipboardText(input.text.c_str());
      break;
  }
}

void SdlInput::SetTextInput(bool active, Rect area) {
  if (active && area.width > 0.0f && area.height > 0.0f) {
    // Back from screen pixels (y up) to window points (y down).
    const float sx = static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
    // The same height that FromPixels flips with; the two must agree or the candidate window
    // drifts away from the field.
    const float height = static_cast<float>(viewportWidth_ > 0 ? viewportHeight_ : pixelHeight_);
    SDL_Rect rect{static_cast<int>((area.x + static_cast<float>(viewportX_)) / sx),
                  static_cast<int>((height - area.yMax() + static_cast<float>(viewportY_)) / sy),
                  static_cast<int>(area.width / sx), static_cast<int>(area.height / sy)};
    SDL_SetTextInputRect(&rect);
  }
  // Checked only after the rectangle is set, so a field that moves while text input is already on
  // still updates its area. Start and stop are called only on a real change.
  if (active == (SDL_IsTextInputActive() == SDL_TRUE)) return;
  if (active) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

// Appends to out without clearing it, and empties the queue so that each event is delivered once.
void SdlInput::Poll(std::vector<InputEvent>& out) {
  out.insert(out.end(), queue_.begin(), queue_.end());
  queue_.clear();
}

}  // namespace leapgrid
