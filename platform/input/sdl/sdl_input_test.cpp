/*
 * Builds SDL events by hand, passes them to SdlInput::Handle and checks the InputEvents that Poll
 * returns. No window is opened and SDL's own queue is not used, so PumpEvents and PushScripted are
 * not exercised here. The helpers fill only the fields a test depends on, and each test has its
 * own SdlInput, so finger ids and queued events do not carry over.
 */
#include "platform/input/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

namespace leapgrid {
namespace {

// The parameter which names the device the event comes from; passing SDL_TOUCH_MOUSEID makes it
// look like one that SDL derived from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The coordinates are fractions of the window, unlike the whole window points that Mouse takes.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

// Takes everything gathered so far, so a second call right after it returns an empty list.
std::vector<InputEvent> Polled(SdlInput& input) {
  std::vector<InputEvent> out;
  input.Poll(out);
  return out;
}

TEST(SdlInputTest, PointersArriveInScreenPixelsFromTheBottomLeftOfTheViewport) {
  SdlInput input;
  // A 400 x 300 window drawn at twice the pixels; the screen is the middle
  // 400 pixels of the 800 wide drawable area.
  input.SetWindowSize(400, 300, 800, 600);
  input.SetViewport(200, 0, 400, 600);
  input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 150, 50));
  input.Handle(Mouse(SDL_MOUSEBUTTONUP, 150, 50, SDL_TOUCH_MOUSEID));  // made up from a touch: dropped
  input.Handle(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
  input.Handle(Finger(SDL_FINGERDOWN, 12, 0.75f, 1.0f));
  input.Handle(Finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
  input.Handle(Finger(SDL_FINGERDOWN, 5, 0.25f, 0.5f));  // takes the free id 0
  const std::vector<InputEvent> events = Polled(input);
  // Six events go in and five come out, because the mouse release derived from a touch is dropped.
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].type, InputEvent::Type::PointerDown);
  EXPECT_EQ(events[0].pointerId, kMousePointerId);
  // Window point (150, 50) doubles to pixel (300, 100); taking off the viewport's left edge of 200
  // and flipping in a height of 600 gives (100, 500).
  EXPECT_EQ(events[0].position, Vector2(100, 500));
  EXPECT_EQ(events[1].pointerId, 0);
  // The fractions 0.5 and 0.25 of 800 x 600 are pixel (400, 150), which becomes (200, 450) in the
  // viewport.
  EXPECT_EQ(events[1].position, Vector2(200, 450));
  EXPECT_EQ(events[2].pointerId, 1);
  EXPECT_EQ(events[2].position, Vector2(400, 0));
  EXPECT_EQ(events[3].type, InputEvent::Type::PointerUp);
  EXPECT_EQ(events[3].pointerId, 0);
  EXPECT_EQ(events[4].pointerId, 0);
  EXPECT_TRUE(Polled(input).empty());
}

TEST(SdlInputTest, TheWheelTurnsInLinesWhereThePointerIs) {
  SdlInput input;
  input.SetWindowSize(400, 300, 400, 300);
  input.SetViewport(0, 0, 400, 300);
  const auto wheel = [&](float lines, Uint32 direction, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = which;
    e.wheel.direction = direction;
    e.wheel.preciseY = lines;
    e.wheel.mouseX = 100;
    e.wheel.mouseY = 50;
    input.Handle(e);
  };
  wheel(-2.0f, SDL_MOUSEWHEEL_NORMAL);
  wheel(1.5f, SDL_MOUSEWHEEL_FLIPPED);  // "natural" scrolling reports it the other way round
  wheel(1.0f, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID);  // made up from a touch: dropped
  const std::vector<InputEvent> events = Polled(input);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, InputEvent::Type::Scroll);
  // Window and drawable have the same size here, so only the flip matters: 300 - 50 is 250.
  EXPECT_EQ(events[0].position, Vector2(100, 250));
  EXPECT_EQ(events[0].scroll, Vector2(0.0f, -2.0f));
  EXPECT_EQ(events[1].scroll, Vector2(0.0f, -1.5f));
}

// Seven events go in and five come out: the repeated Space and F13 leave no trace, while the
// repeated Backspace arrives as a further key press.
TEST(SdlInputTest, KeysTextAndControllerButtons) {
  SdlInput input;
  input.Handle(Key(SDL_KEYDOWN, SDLK_SPACE));
  input.Handle(Key(SDL_KEYDOWN, SDLK_SPACE, 1));  // held: no second jump
  input.Handle(Key(SDL_KEYDOWN, SDLK_BACKSPACE, 1));  // held: erases on
  input.Handle(Key(SDL_KEYDOWN, SDLK_F13));  // not one the game reads
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "你好", sizeof text.text.text);
  input.Handle(text);
  SDL_Event editing{};
  editing.type = SDL_TEXTEDITING;
  SDL_strlcpy(editing.edit.text, "ni", sizeof editing.edit.text);
  input.Handle(editing);
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  input.Handle(pad);
  const std::vector<InputEvent> events = Polled(input);
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].key, KeyCode::Space);
  EXPECT_EQ(events[1].key, KeyCode::Backspace);
  EXPECT_EQ(events[2].type, InputEvent::Type::Text);
  EXPECT_EQ(events[2].text, "你好");
  EXPECT_EQ(events[3].type, InputEvent::Type::Composition);
  EXPECT_EQ(events[3].text, "ni");
  EXPECT_EQ(events[4].type, InputEvent::Type::KeyDown);
  EXPECT_EQ(events[4].key, KeyCode::GamepadA);
  // The names go both ways.
  for (KeyCode key : {KeyCode::Space, KeyCode::A, KeyCode::Alpha7, KeyCode::F11, KeyCode::Escape}) {
    // Checks that translating to SDL and back is lossless for a letter, a digit, a function key
    // and table entries. Escape is the telling case, since two SDL keys map to it.
    EXPECT_EQ(KeyFromSdl(SdlKeyFor(key)), key);
  }
  for (KeyCode button : {KeyCode::GamepadA, KeyCode::GamepadB, KeyCode::GamepadUp, KeyCode::GamepadStart}) {
    EXPECT_EQ(KeyFromControllerButton(ControllerButtonFor(button)), button);
  }
}

}  // namespace
}  // namespace leapgrid
