/*
 * Builds widgets in layers: Child and Stretched make the bare object, Picture and Label put one
 * graphic on it, and the buttons, switch and slider combine these and hand the parts to their
 * component. The returned reference lets panel code bind handlers or adjust the result. Pulse,
 * Music and EventSound instead add behaviour to an object that already exists. Pulse and
 * EventSound meet through the animation event PlaySound::kPlayEvent, so a counter that should
 * sound when it pulses needs both on the same object.
 */
#include "ui/ui_builder.h"

#include <memory>

#include "audio/change_bgm.h"
#include "audio/play_sound.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_object.h"
#include "ui/widgets/animated_button.h"
#include "ui/widgets/interactable_label.h"
#include "ui/widgets/localized_text.h"

namespace leapgrid::ui_build {

namespace {

constexpr Vector2 kSwitchSize{150.0f, 80.0f};
constexpr float kHandleSize = 64.0f;
// Between a panel box's edges and its close button.
constexpr float kCornerMargin = 30.0f;
// Opacity 0.72 lets 28% of what lies behind a ModalBox show through.
constexpr Color kBackdrop{0.02f, 0.03f, 0.08f, 0.72f};

// Built on the first call and then shared by every object given a Pulse, hence the pointer to
// const: a change would reach all of them. The transition out of "Anim" has no condition, so the
// state falls back to "Idle" by itself once it has played and callers need not reset it.
std::shared_ptr<const AnimatorController> PulseController() {
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->states.push_back(AnimatorState{"Idle", 1.0f, true, 1.0f, {}, {}});
    // Its start tells a PlaySound on the object (a counter's sound) to play.
    c->states.push_back(AnimatorState{"Anim", 0.3f, false, 1.0f, {AnimationEvent(PlaySound::kPlayEvent, 0.0f)}, {}});
    c->defaultState = "Idle";
    c->transitions.push_back(AnimatorTransition{"Anim", "Idle", {}, 1.0f});
    return std::shared_ptr<const AnimatorController>(c);
  }();
  return controller;
}

}  // namespace

GameObject& Child(GameObject& parent, std::string name, Vector2 size, Vector2 position) {
  GameObject& object = CreateUiObject(parent.scene(), std::move(name), &parent.transform(), size);
  RectOf(object).SetAnchoredPosition(position);
  return object;
}

GameObject& Stretched(GameObject& parent, std::string name) {
  return CreateStretchedUiObject(parent.scene(), std::move(name), &parent.transform());
}

Image& Picture(GameObject& object, std::string sprite) {
  Image& image = object.AddComponent<Image>();
  image.SetSprite(std::move(sprite));
  return image;
}

Text& Label(GameObject& parent, std::string name, Vector2 size, Vector2 position, int fontSize) {
  GameObject& object = Child(parent, std::move(name), size, position);
  Text& text = object.AddComponent<Text>();
  text.fontSize = fontSize;
  text.alignment = TextAnchor::MiddleCenter;
  text.SetColor(kTextColor);
  text.SetRaycastTarget(false);
  return text;
}

Text& LocalizedLabel(GameObject& parent, std::string name, const std::string& term, Vector2 size, Vector2 position,
                     int fontSize) {
  Text& text = Label(parent, std::move(name), size, position, fontSize);
  LocalizedText::Attach(text, term);
  return text;
}

AnimatedButton& ImageButton(GameObject& parent, std::string name, Vector2 size, Vector2 position, std::string sprite) {
  // The name is copied here, not moved, because the next line still needs it as the sprite when
  // none is given.
  GameObject& object = Child(parent, name, size, position);
  Image& face = Picture(object, sprite.empty() ? name : std::move(sprite));
  // Every button of the game punches and clicks when pressed.
  AnimatedButton& button = object.AddComponent<AnimatedButton>();
  button.SetTargetGraphic(&face);
  return button;
}

AnimatedButton& CornerCloseButton(GameObject& box, float size, std::string name) {
  // Reads sizeDelta as the box's full size, so the box must have a fixed size, not stretched
  // anchors. For an 800 x 1000 box and a 100 button, half is (400, 500) and inset 30 + 50 = 80;
  // the button's middle lands at (320, 420), its edges 30 from the box's.
  const Vector2 half = RectOf(box).sizeDelta() * 0.5f;
  const float inset = kCornerMargin + size * 0.5f;
  return ImageButton(box, std::move(name), {size, size}, {half.x - inset, half.y - inset}, "Close");
}

AnimatedButton& TextButton(GameObject& parent, std::string name, const std::string& term, Vector2 size, Vector2 position,
                   std::string sprite, int fontSize) {
  AnimatedButton& button = ImageButton(parent, std::move(name), size, position, std::move(sprite));
  Text& label = LocalizedLabel(button.gameObject(), "Label", term, {size.x - 40.0f, size.y - 20.0f}, {}, fontSize);
  // Holds a plain pointer to the button; the label is a child of the button's object, so it goes
  // when that object goes.
  label.gameObject().AddComponent<InteractableLabel>().selectable = &button;
  return button;
}

Toggle& Switch(GameObject& parent, std::string name, Vector2 position) {
  GameObject& object = Child(parent, std::move(name), kSwitchSize, position);
  Image& background = Picture(object, "ToggleBackground");
  Toggle& toggle = object.AddComponent<Toggle>();
  toggle.SetTargetGraphic(&background);
  GameObject& check = Stretched(object, "Checkmark");
  Image& mark = Picture(check, "ToggleCheck");
  // The mark fills the whole switch and would otherwise take the pointer in place of the
  // background.
  mark.SetRaycastTarget(false);
  toggle.SetGraphic(&mark);
  return toggle;
}

Slider& VolumeSlider(GameObject& parent, std::string name, Vector2 size, Vector2 position) {
  GameObject& object = Child(parent, std::move(name), size, position);
  Picture(object, "SliderBackground");
  Slider& slider = object.AddComponent<Slider>();
  GameObject& area = Stretched(object, "Fill Area");
  GameObject& fill = Stretched(area, "Fill");
  // Neither the fill nor the knob catches the pointer, which leaves the background to receive it
  // along the whole bar.
  Picture(fill, "SliderFill").SetRaycastTarget(false);
  GameObject& handleArea = Stretched(object, "Handle Slide Area");
  GameObject& handle = Child(handleArea, "Handle", {kHandleSize, kHandleSize});
  Image& knob = Picture(handle, "SliderHandle");
  knob.SetRaycastTarget(false);
  slider.SetFillRect(&RectOf(fill));
  slider.SetHandleRect(&RectOf(handle));
  slider.SetTargetGraphic(&knob);
  slider.SetMinValue(0.0f);
  slider.SetMaxValue(1.0f);
  // Starts full, set after the range it has to fit and without a change event.
  slider.SetValueWithoutNotify(1.0f);
  return slider;
}

Animator& Pulse(GameObject& object) {
  Animator& animator = object.AddComponent<Animator>();
  animator.SetController(PulseController());
  // On scaled time the pulse would freeze whenever the time scale is 0.
  animator.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  return animator;
}

void Music(GameObject& object, const char* clipName) {
  // Looked up before the component is added, so a missing clip leaves the object without a
  // ChangeBGM instead of with an empty one.
  AudioClipPtr clip = FindAudioClip(object.engine().resources(), clipName);
  if (!clip) return;
  auto& change = object.AddComponent<ChangeBGM>();
  change.bgm = std::move(clip);
  change.isAutoStart = true;
}

void EventSound(GameObject& object, const char* clipName) {
  AudioClipPtr clip = FindAudioClip(object.engine().resources(), clipName);
  if (!clip) return;
  auto& sound = object.AddComponent<PlaySound>();
  sound.clip = std::move(clip);
  // Showing the object stays silent; the sound waits for the animation event.
  sound.isPlayAwake = false;
}

namespace {

// The part ModalBox and PageBox share; they differ in the backdrop put on the panel first.
GameObject& CentredBox(GameObject& panel, Vector2 size, std::string sprite) {
  GameObject& box = Child(panel, "Box", size);
  Picture(box, std::move(sprite));
  return box;
}

}  // namespace

GameObject& ModalBox(GameObject& panel, Vector2 size, std::string sprite) {
  Picture(panel, "").SetColor(kBackdrop);
  return CentredBox(panel, size, std::move(sprite));
}

GameObject& PageBox(GameObject& panel, Vector2 size) {
  Picture(panel, "ChooseLevelPanel");
  return CentredBox(panel, size, "PanelBox");
}

}  // namespace leapgrid::ui_build
