#include "platform/input/sdl/sdl_input.h"

#include <SDL.h>

#include <algorithm>

namespace leapgrid {

KeyCode KeyFromSdl(int32_t key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    case SDLK_SLASH: return KeyCode::Slash;
    default: return KeyCode::None;
  }
}

KeyCode KeyFromControllerButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::GamepadA;
    case SDL_CONTROLLER_BUTTON_B: return KeyCode::GamepadB;
    case SDL_CONTROLLER_BUTTON_X: return KeyCode::GamepadX;
    case SDL_CONTROLLER_BUTTON_Y: return KeyCode::GamepadY;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::GamepadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::GamepadRightShoulder;
    case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::GamepadBack;
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::GamepadStart;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::GamepadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::GamepadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::GamepadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::GamepadRight;
    default: return KeyCode::None;
  }
}

namespace {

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

SdlInput::SdlInput() { SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0"); }

SdlInput::~SdlInput() {
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

void SdlInput::SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  windowWidth_ = windowWidth > 0 ? windowWidth : 1;
  windowHeight_ = windowHeight > 0 ? windowHeight : 1;
  pixelWidth_ = pixelWidth > 0 ? pixelWidth : windowWidth_;
  pixelHeight_ = pixelHeight > 0 ? pixelHeight : windowHeight_;
}

Vector2 SdlInput::FromWindow(float x, float y) const {
  const float sx = static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
  return {x * sx, static_cast<float>(pixelHeight_) - y * sy};
}

Vector2 SdlInput::FromTouch(float x, float y) const {
  return {x * static_cast<float>(pixelWidth_), static_cast<float>(pixelHeight_) * (1.0f - y)};
}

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
    case SDL_FINGERDOWN: {
      const int id = PointerForFinger(event.tfinger.fingerId, true);
      queue_.push_back(InputEvent::PointerDown(id, FromTouch(event.tfinger.x, event.tfinger.y)));
      return;
    }
    case SDL_FINGERMOTION: {
      const int id = PointerForFinger(event.tfinger.fingerId, false);
      if (id >= 0) queue_.push_back(InputEvent::PointerMove(id, FromTouch(event.tfinger.x, event.tfinger.y)));
      return;
    }
    case SDL_FINGERUP: {
      const int id = PointerForFinger(event.tfinger.fingerId, false);
      if (id < 0) return;
      queue_.push_back(InputEvent::PointerUp(id, FromTouch(event.tfinger.x, event.tfinger.y)));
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
    case SDL_CONTROLLERDEVICEADDED:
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

void SdlInput::Poll(std::vector<InputEvent>& out) {
  out.insert(out.end(), queue_.begin(), queue_.end());
  queue_.clear();
}

}  // namespace leapgrid
