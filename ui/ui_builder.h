// Helpers that build the main scene's UI by code: plain objects, pictures,
// labels, buttons, switches and sliders, laid out on the portrait canvas
// (1080 x 1920 reference units, origin in the middle of the parent).
//
// Sprite names are keys of content/art/sprites.json. A label shows the
// translation of a Chinese UI text (LocalizedText), so every panel follows a
// language switch.
#pragma once

#include <string>

#include "platform/base/vector.h"
#include "platform/ui/color.h"
#include "ui/widgets/animated_button.h"

namespace leapgrid {

class Animator;
class GameObject;
class Image;
class Slider;
class Text;
class Toggle;

namespace ui_build {

// The layout is made for a phone held upright.
inline constexpr Vector2 kReferenceResolution{1080.0f, 1920.0f};
// Text on the game's dark panels, and the softer colour of hints.
inline constexpr Color kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kHintColor{0.78f, 0.82f, 0.9f, 1.0f};
// Font sizes in reference units.
inline constexpr int kTitleFont = 64;
inline constexpr int kButtonFont = 48;
inline constexpr int kBodyFont = 38;
inline constexpr int kSmallFont = 28;

// A UI object `size` big at `position` from the middle of `parent`.
GameObject& Child(GameObject& parent, std::string name, Vector2 size, Vector2 position = {});
// A UI object filling `parent`.
GameObject& Stretched(GameObject& parent, std::string name);
Image& Picture(GameObject& object, std::string sprite);
// A label, centred, that catches no pointer.
Text& Label(GameObject& parent, std::string name, Vector2 size, Vector2 position, int fontSize = kBodyFont);
// A label showing the translation of `term`.
Text& LocalizedLabel(GameObject& parent, std::string name, const std::string& term, Vector2 size, Vector2 position,
                     int fontSize = kBodyFont);
// A button whose face is the sprite `sprite` (its name when empty); it
// punches its scale and plays the click sound when pressed (AnimatedButton).
AnimatedButton& ImageButton(GameObject& parent, std::string name, Vector2 size, Vector2 position, std::string sprite = {});
// A panel's close button, `size` square with the "Close" face, in the
// top-right corner of the panel box `box` and inside it, where every panel
// keeps it.
AnimatedButton& CornerCloseButton(GameObject& box, float size = 100.0f, std::string name = "CloseButton");
// A button with face `sprite` and a child label "Label" showing `term`,
// faded while the button cannot be pressed.
AnimatedButton& TextButton(GameObject& parent, std::string name, const std::string& term, Vector2 size, Vector2 position,
                   std::string sprite = "ButtonLong", int fontSize = kButtonFont);
// An on/off switch: background "ToggleBackground" and the checkmark
// "ToggleCheck", shown while on.
Toggle& Switch(GameObject& parent, std::string name, Vector2 position);
// A 0..1 slider with a fill and a handle.
Slider& VolumeSlider(GameObject& parent, std::string name, Vector2 size, Vector2 position);
// "Idle" and a one-shot "Anim" on real time: the feedback of a counter or a
// jump; "Anim" raises the animation event "Play" as it starts.
Animator& Pulse(GameObject& object);
// Switches the background music to the clip `clipName` whenever `object` is
// shown (nothing when the build has no such clip).
void Music(GameObject& object, const char* clipName);
// Plays the clip `clipName` when the object's animation says so ("Play",
// e.g. a counter's pulse); nothing when the build has no such clip.
void EventSound(GameObject& object, const char* clipName);
// A dimmed full-screen backdrop that catches every press, with a panel box
// `size` big in the middle; returns the box.
GameObject& ModalBox(GameObject& panel, Vector2 size, std::string sprite = "PanelBox");
// The same box on the browser's opaque backdrop, for panels that take the
// start screen's place: the level row behind them must not show through.
GameObject& PageBox(GameObject& panel, Vector2 size);

}  // namespace ui_build
}  // namespace leapgrid
