// The small UI widgets on a plain canvas (800 x 600 pixels): what each does
// when shown, hidden, pressed or as frames pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/base/log.h"
#include "platform/services/application.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_test_fixture.h"
#include "play/pool/object_pool_manager.h"
#include "ui/widgets/animated_button.h"
#include "ui/widgets/button_enable_delay.h"
#include "ui/widgets/finger_image.h"
#include "ui/widgets/frame_rate_text.h"
#include "ui/widgets/interactable_label.h"
#include "ui/widgets/orientation_handler.h"
#include "ui/widgets/scale_animation.h"
#include "ui/widgets/small_widgets.h"
#include "ui/widgets/text_background.h"
#include "ui/widgets/version_text.h"

namespace leapgrid {
namespace {

// Shared setup for the widget tests: a headless audio backend, a click clip, and helpers that
// build labels and let time pass. The pool manager is reset before and after a test and
// Application after it, since both are reached through static calls and could carry state into the
// next test.
class WidgetsTest : public testing::UiFixture {
 protected:
  WidgetsTest() { ObjectPoolManager::Reset(); }
  ~WidgetsTest() override {
    ObjectPoolManager::Reset();
    Application::ResetForTests();
  }
  // Converts seconds to whole frames at 60 a second, so 0.1 gives 6; adding 0.5 keeps a product
  // just under a whole number from losing a frame.
  void Seconds(double seconds) { Frame(static_cast<int>(seconds * 60.0 + 0.5)); }
  // The holder stays inactive until the clip and isPlayOnAwake are set, so SoundManager is
  // activated with these values and not its defaults.
  SoundManager& Sound() {
    GameObject& holder = scene.CreateGameObject("SoundManager");
    holder.SetActive(false);
    auto& sound = holder.AddComponent<SoundManager>();
    sound.buttonSound = click;
    sound.isPlayOnAwake = false;
    holder.SetActive(true);
    return sound;
  }
  Text& LabelAt(const std::string& name, Vector2 position, Vector2 size) {
    GameObject& o = CreateUiObject(scene, name, &canvas->transform(), size);
    RectOf(o).SetAnchoredPosition(position);
    return o.AddComponent<Text>();
  }
  static float ScaleX(const GameObject& o) { return o.transform().localScale().x; }

  HeadlessAudioBackend& audio = AudioOutput::UseHeadless();
  AudioClipPtr click = MakeAudioClip("Click", 0.2f);
};

// Presses the button in mid-punch and checks that the scale restarts from rest rather than
// building on the value reached so far, then checks which sound is played.
TEST_F(WidgetsTest, AnimatedButtonPunchesOnceAndASecondPressStartsItAgain) {
  SoundManager& sound = Sound();
  GameObject& o = Box("Button", {100, 100}, {200, 80});
  auto& button = o.AddComponent<AnimatedButton>();
  Frame();
  ASSERT_TRUE(ui.Click("Canvas/Button"));
  EXPECT_TRUE(sound.buttonAudio->isPlaying()) << "the common click";
  Seconds(0.1);
  const float partway = ScaleX(o);
  EXPECT_GT(partway, 1.0f);
  ASSERT_TRUE(ui.Click("Canvas/Button"));
  EXPECT_LT(ScaleX(o), partway) << "the punch starts again from the rest scale";
  Seconds(0.2);
  // With the defaults the ceiling is 1.0 + 0.2 = 1.2, plus a small allowance for float rounding; a
  // stacked punch could exceed it.
  EXPECT_LE(ScaleX(o), 1.0f + button.animScale + 1e-4f);
  // Together with the 0.2 s above this makes 0.5 s since the second press, past the animTime of
  // 0.35 s.
  Seconds(0.3);
  EXPECT_FLOAT_EQ(ScaleX(o), 1.0f) << "one punch, back at rest, never stacked";

  // A button with its own sound plays that instead.
  button.overrideButtonSound = MakeAudioClip("Special", 0.5f);
  sound.buttonAudio->Stop();
  ASSERT_TRUE(ui.Click("Canvas/Button"));
  EXPECT_FALSE(sound.buttonAudio->isPlaying());
}

TEST_F(WidgetsTest, ALabelFadesWhileItsButtonCannotBePressed) {
  auto& button = Box("Button", {100, 100}, {200, 80}).AddComponent<Button>();
  Text& label = LabelAt("Label", {0, 0}, {180, 60});
  label.transform().SetParent(&button.transform(), false);
  label.gameObject().AddComponent<InteractableLabel>().selectable = &button;
  Frame();
  EXPECT_EQ(label.EffectiveColor().a, 1.0f);
  button.SetInteractable(false);
  Frame();
  EXPECT_EQ(label.EffectiveColor().a, InteractableLabel::kDisabledAlpha);
  button.SetInteractable(true);
  Frame();
  EXPECT_EQ(label.EffectiveColor().a, 1.0f);
}

// Runs a three-second countdown with the time scale at 0, collecting the label text after each
// second, then shows the panel again with no delay.
TEST_F(WidgetsTest, DelayedButtonCountsDownInRealTimeThenUnlocks) {
  GameObject& holder = Box("Panel", {0, 0}, {400, 400});
  // Kept inactive while the component is wired up, because OnEnable reads delayTime and the
  // handles at once.
  holder.SetActive(false);
  auto& button = Box("Button", {10, 10}, {100, 50}, &holder).AddComponent<Button>();
  GameObject& lock = Box("Lock", {10, 100}, {40, 40}, &holder);
  Text& count = LabelAt("Count", {0, 0}, {50, 50});
  auto& delay = holder.AddComponent<ButtonEnableDelay>();
  delay.button = &button;
  delay.delayTime = 3;
  delay.delayText = &count;
  delay.delayImage = lock.handle();
  engine.time().SetTimeScale(0.0f);  // the game is paused
  holder.SetActive(true);
  std::vector<std::string> shown{count.text()};
  for (int second = 0; second < 3; ++second) {
    EXPECT_FALSE(button.interactable());
    EXPECT_TRUE(lock.activeSelf());
    Seconds(1.0);
    // The third pass reads an empty string, not 0: the coroutine writes 0 and Unlock clears it
    // within the same resume.
    shown.push_back(count.text());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", ""}));
  EXPECT_TRUE(button.interactable());
  EXPECT_FALSE(lock.activeSelf());

  // Shown again it locks again; no delay unlocks at once.
  holder.SetActive(false);
  delay.delayTime = 0;
  holder.SetActive(true);
  EXPECT_TRUE(button.interactable());
}

// Samples the scale every half second, the default switching time, so neighbouring samples fall on
// opposite ends of the pulse.
TEST_F(WidgetsTest, ScaleAnimationPulsesOnGameTimeAndRestsWhenHidden) {
  GameObject& o = Box("Pulse", {100, 100}, {50, 50});
  // A starting scale of 2 shows that the poses are relative: 2 x 0.8 = 1.6 and 2 x 1.2 = 2.4.
  o.transform().SetLocalScale(Vector3(2.0f, 2.0f, 1.0f));
  o.AddComponent<ScaleAnimation>();
  // The first frame carries the routine past its zero startDelay, from the opening maximum to the
  // minimum, so the first sample is 1.6.
  Frame();
  std::vector<float> seen;
  for (int i = 0; i < 4; ++i) {
    seen.push_back(ScaleX(o));
    Seconds(0.5);
  }
  EXPECT_EQ(seen, (std::vector<float>{1.6f, 2.4f, 1.6f, 2.4f})) << "0.8 and 1.2 times the scale it had";
  engine.time().SetTimeScale(0.0f);
  const float held = ScaleX(o);
  // Three switching intervals, an odd number, so an animation running on real time would end at
  // the other scale.
  Seconds(1.5);
  EXPECT_EQ(ScaleX(o), held) << "paused with the game";
  o.SetActive(false);
  EXPECT_EQ(ScaleX(o), 2.0f);
}

TEST_F(WidgetsTest, ContinuousScaleAnimationGrowsOnceAndHolds) {
  GameObject& o = Box("Grow", {100, 100}, {50, 50});
  auto& grow = o.AddComponent<ScaleAnimation>();
  grow.isContinuedChange = true;
  Frame();
  EXPECT_NEAR(ScaleX(o), 0.8f, 0.02f);
  Seconds(0.6);
  const float grown = ScaleX(o);
  // Growth stops only after passing maxScale, so the result is at or slightly above 1.2; an
  // overshoot of one step, about 0.0133, stays below 1.25.
  EXPECT_GE(grown, 1.2f);
  EXPECT_LT(grown, 1.25f);
  Seconds(1.0);
  EXPECT_EQ(ScaleX(o), grown);
}

TEST_F(WidgetsTest, ColourSwitcherIgnoresIndicesOutsideItsColours) {
  auto& image = *Box("Image", {0, 0}, {10, 10}).GetComponent<Image>();
  auto& colours = image.gameObject().AddComponent<ImageChangeColor>();
  colours.image = &image;
  colours.colors = {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}};
  colours.ChangeColor(1);
  EXPECT_EQ(image.color(), (Color{0, 0, 1, 1}));
  for (int index : {2, -1}) {
    colours.ChangeColor(index);
    EXPECT_EQ(image.color(), (Color{0, 0, 1, 1})) << index;
  }
}

// Switches the object off and on several times within one frame, first with isFrameOnce and then
// without.
TEST_F(WidgetsTest, EnableHooksFireOncePerFrame) {
  GameObject& o = Box("Hooked", {0, 0}, {10, 10});
  auto& hooks = o.AddComponent<OnEnableAction>();
  int shown = 0, hidden = 0;
  hooks.onEnable.Add([&] { ++shown; });
  hooks.onDisable.Add([&] { ++hidden; });
  Frame();
  o.SetActive(false);
  o.SetActive(true);
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_EQ(hidden, 1);
  Frame();
  o.SetActive(false);
  EXPECT_EQ(hidden, 2);
  hooks.isFrameOnce = false;
  o.SetActive(true);
  o.SetActive(false);
  o.SetActive(true);
  // With the limit off, a second hide in the same frame as the last one counts, so 2 becomes 3.
  EXPECT_EQ(hidden, 3);
  EXPECT_GE(shown, 3);
  // The counters go before the scene does.
  hooks.onEnable.RemoveAll();
  hooks.onDisable.RemoveAll();
}

// Checks the size from the starting layout and again after the label grows by 100 x 40, when the
// background must grow by the same amounts.
TEST_F(WidgetsTest, TextBackgroundKeepsItsMarginsAroundTheLabel) {
  // Both centred on their pivots, the label in the middle of its background.
  GameObject& background = CreateUiObject(scene, "Background", &canvas->transform(), {240, 70});
  GameObject& labelObject = CreateUiObject(scene, "Label", &background.transform(), {200, 50});
  Text& label = labelObject.AddComponent<Text>();
  auto& follow = background.AddComponent<TextBackground>();
  follow.text = &label;
  follow.backgroundImage = &RectOf(background);
  follow.offset = {40.0f, 20.0f};
  Frame();
  // Width: the label plus offset.x; height: the label plus its bottom margin (10) plus offset.y.
  EXPECT_EQ(RectOf(background).rect().width, 240.0f);
  EXPECT_EQ(RectOf(background).rect().height, 80.0f);
  RectOf(labelObject).SetSizeDelta({300.0f, 90.0f});
  Frame();
  EXPECT_EQ(RectOf(background).rect().width, 340.0f);
  EXPECT_EQ(RectOf(background).rect().height, 120.0f);
}

// Gives each widget just one of its two labels, text for the frame rate and tmp for the version,
// so the empty handle is exercised too.
TEST_F(WidgetsTest, FrameRateAndVersionLabels) {
  Text& fps = LabelAt("Fps", {0, 0}, {100, 30});
  fps.gameObject().SetActive(false);
  auto& counter = fps.gameObject().AddComponent<FPSText>();
  counter.text = &fps;
  counter.headText = "FPS ";
  fps.gameObject().SetActive(true);
  Text& version = LabelAt("Version", {0, 50}, {100, 30});
  auto& versionText = version.gameObject().AddComponent<VersonText>();
  versionText.tmp = &version;
  versionText.head = "Leapgrid ";
  EXPECT_EQ(fps.text(), "FPS 60") << "before a second has passed";
  // Thirty frames of 1/30 s make up one second, so the first measured window holds 30 frames.
  RunFrames(engine, clock, 30, 1.0 / 30.0);
  EXPECT_EQ(version.text(), "Leapgrid V" + std::string(Application::version()));
  EXPECT_EQ(fps.text(), "FPS 30") << "frames drawn in the last second of real time";
}

// Changes the canvas size between frames and checks the target's pose and the order of events: 800
// x 600 is landscape, 600 x 800 portrait.
TEST_F(WidgetsTest, OrientationFollowsTheScreenShape) {
  GameObject& o = Box("Layout", {0, 0}, {100, 100});
  GameObject& target = Box("Target", {0, 0}, {50, 50});
  auto& handler = o.AddComponent<OrientationHandler>();
  handler.detectionType = OrientationHandler::DetectionType::byResolution;
  C_OrientationSelection entry;
  entry.target = &RectOf(target);
  entry.landscape = {{300.0f, 10.0f}, {1.5f, 1.5f, 1.0f}};
  entry.portrait = {{10.0f, 300.0f}, {1.0f, 1.0f, 1.0f}};
  // The second entry has no target, so it produces the error message while the first is still
  // applied.
  handler.transformModifications = {entry, C_OrientationSelection{}};
  std::vector<std::string> events;
  handler.OnOrientationChange.Add([&] { events.push_back("change"); });
  handler.OnSwitchToLandscape.Add([&] { events.push_back("landscape"); });
  handler.OnSwitchToPortrait.Add([&] { events.push_back("portrait"); });
  log::ScopedCapture capture;
  Frame();
  EXPECT_EQ(RectOf(target).anchoredPosition(), Vector2(300.0f, 10.0f));
  EXPECT_EQ(ScaleX(target), 1.5f);
  EXPECT_TRUE(capture.Contains("Missing transform for orientation change. OrientationHandler.cs at Layout"));
  canvas->SetScreenSize(600, 800);
  Frame();
  EXPECT_EQ(RectOf(target).anchoredPosition(), Vector2(10.0f, 300.0f));
  canvas->SetScreenSize(500, 900);  // taller still: no switch
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"change", "landscape", "change", "portrait"}));
}

TEST_F(WidgetsTest, FullScreenRectangleCoversTheScreen) {
  GameObject& o = Box("Cover", {10, 10}, {20, 20});
  o.SetActive(false);
  o.AddComponent<RectFullScreen>();
  o.SetActive(true);
  Frame();
  Vector2 centre;
  ASSERT_TRUE(ui.ScreenCenter(o, centre));
  EXPECT_EQ(RectOf(o).rect().width, 800.0f);
  EXPECT_EQ(RectOf(o).rect().height, 600.0f);
}

TEST_F(WidgetsTest, InvisibleTouchAreaIsHit) {
  GameObject& area = CreateUiObject(scene, "Area", &canvas->transform(), {200, 200});
  area.AddComponent<EmptyRaycast>();
  Vector2 centre;
  ASSERT_TRUE(ui.ScreenCenter(area, centre));
  EXPECT_EQ(ui.TopmostAt(centre), &area);
}

// Covers no material, an unsupported one and a supported one, each on a fresh object because the
// check runs in Awake.
TEST_F(WidgetsTest, ShadersTheRendererCannotRunAreReported) {
  struct Case {
    std::string material;
    bool supported;
    bool reported;
  };
  const Case cases[] = {{"", false, false}, {"Glow", false, true}, {"Glow", true, false}};
  for (const Case& c : cases) {
    OnShaderNotSupported::isShaderSupported = [&c](const std::string&) { return c.supported; };
    GameObject& o = scene.CreateGameObject("Effect");
    o.SetActive(false);
    auto& check = o.AddComponent<OnShaderNotSupported>();
    check.material = c.material;
    int raised = 0;
    check.onShaderNotSupported.Add([&] { ++raised; });
    log::ScopedCapture capture;
    o.SetActive(true);
    EXPECT_EQ(raised, c.reported ? 1 : 0) << c.material;
    EXPECT_EQ(capture.Contains("Glow is Not Supported"), c.reported);
  }
  // The member is static and would otherwise keep a lambda holding a reference to a case that no
  // longer exists.
  OnShaderNotSupported::isShaderSupported = nullptr;
}

// Checks both settings of isOnlyEditor: the default removes the marker, and false lets it track
// the pointer.
TEST_F(WidgetsTest, PointerMarkerIsRemovedUnlessAskedFor) {
  GameObject& marker = Box("Finger", {0, 0}, {20, 20});
  GameObject& holder = scene.CreateGameObject("Holder");
  holder.SetActive(false);
  auto& finger = holder.AddComponent<FingerImage>();
  finger.fingerImage = marker.handle();
  holder.SetActive(true);
  Frame();
  EXPECT_EQ(ui.Find("Canvas/Finger"), nullptr);

  GameObject& shown = Box("Finger2", {0, 0}, {20, 20});
  GameObject& follower = scene.CreateGameObject("Follower");
  follower.SetActive(false);
  auto& follow = follower.AddComponent<FingerImage>();
  follow.isOnlyEditor = false;
  follow.fingerImage = shown.handle();
  follow.canvasRoot = canvas;
  follower.SetActive(true);
  // No camera is set; on this canvas pointer pixels and world positions have the same values, so
  // 321 and 123 come back unchanged.
  ui.PointerMoveTo({321.0f, 123.0f});
  Frame();
  EXPECT_EQ(shown.transform().position().x, 321.0f);
  EXPECT_EQ(shown.transform().position().y, 123.0f);
}

}  // namespace
}  // namespace leapgrid
