// The input backend over SDL events: mouse, touch, keyboard, typed text and
// game controllers, turned into the engine's InputEvents.
//
// The program reads the SDL queue itself (it also handles window and quit
// events) and hands every event to Handle; the engine's Input polls what was
// gathered once per frame. Positions are reported in drawable pixels of the
// game's viewport with y up: window coordinates are scaled by the
// drawable/window ratio (high-DPI screens), moved to the viewport and
// flipped. Touches get pointer ids 0, 1, ... in the order their
// fingers went down; the mouse events SDL makes up from touches are dropped,
// so one tap is one press. Key repeats are passed on only for editing keys.
// Controllers are opened when plugged in and closed when pulled out.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/input/input_backend.h"
#include "platform/input/input_script.h"
#include "platform/ui/rect.h"

union SDL_Event;
struct _SDL_GameController;

namespace leapgrid {

class SdlInput final : public InputBackend {
 public:
  SdlInput();
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Window size in points and drawable size in pixels.
  void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
  // The part of the drawable area the game's screen covers (pixels from the
  // top left); positions are reported from its bottom-left corner. A width
  // of 0 is the whole area.
  void SetViewport(int x, int y, int width, int height);
  // Takes one SDL event; events that are no input are ignored.
  void Handle(const SDL_Event& event);

  // What the program does about window events while the queue is read.
  struct WindowHooks {
    std::function<void()> onQuit;
    std::function<void()> onResized;
    std::function<void()> onToggleFullScreen;  // F11
  };
  // Reads SDL's whole queue: window events to the hooks, input to Handle.
  void PumpEvents(const WindowHooks& hooks);
  // Puts the SDL events of one scripted input on SDL's queue, as if the
  // player did it in the window `windowId` of that size (in points).
  void PushScripted(const ScriptedInput& input, unsigned windowId, int windowWidth, int windowHeight);
  // Text input (and the system's input method for Chinese) is on while a
  // text field has the focus; the input method shows its candidates by
  // `area`, the field's rectangle in screen pixels from the bottom left.
  void SetTextInput(bool active, Rect area = {});
  void Poll(std::vector<InputEvent>& out) override;

  // Opens every controller already plugged in.
  void OpenControllers();
  int controllerCount() const { return static_cast<int>(controllers_.size()); }

 private:
  Vector2 FromPixels(float x, float y) const;
  Vector2 FromWindow(float x, float y) const;
  Vector2 FromTouch(float x, float y) const;
  int PointerForFinger(int64_t finger, bool create);

  std::vector<InputEvent> queue_;
  int windowWidth_ = 1;
  int windowHeight_ = 1;
  int pixelWidth_ = 1;
  int pixelHeight_ = 1;
  int viewportX_ = 0;
  int viewportY_ = 0;
  int viewportWidth_ = 0;
  int viewportHeight_ = 0;
  std::map<int64_t, int> fingers_;
  std::map<int32_t, _SDL_GameController*> controllers_;
};

// The KeyCode for an SDL key, KeyCode::None for keys the game does not read.
KeyCode KeyFromSdl(int32_t sdlKey);
int32_t SdlKeyFor(KeyCode key);
// The KeyCode for an SDL controller button, KeyCode::None for others.
KeyCode KeyFromControllerButton(int button);
int ControllerButtonFor(KeyCode key);

}  // namespace leapgrid
