/*
 * Checks the routing from raycast to handler call by placing boxes on a canvas, simulating a
 * pointer and comparing results. The tests of handler order attach recorders that append to one
 * shared log, so a single comparison covers who was called, in what order, and that nobody else
 * was. The raycast tests ask only for the name of the top-most object at a point. Input comes
 * either through the `ui` helper or straight through `backend`, which lets several events fall
 * into one frame.
 */
#include "platform/ui/event_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_raycast.h"
#include "platform/ui/ui_test_fixture.h"

namespace leapgrid {
namespace {

using Log = std::vector<std::string>;

// Writes "<object>.<event>" for every pointer event it receives.
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public PointerEnterHandler,
                 public PointerExitHandler {
 public:
  // Hover logging is off by default so that the press tests need not list the Enter and Exit calls
  // that moving the pointer also causes.
  Recorder(Log* log, bool hover = false) : log_(log), hover_(hover) {}
  void OnPointerDown(PointerEventData&) override { Note("Down"); }
  void OnPointerUp(PointerEventData&) override { Note("Up"); }
  // The count is part of the entry, so a double click reads "A.Click1" and later "A.Click2".
  void OnPointerClick(PointerEventData& e) override { Note("Click" + std::to_string(e.clickCount)); }
  void OnPointerEnter(PointerEventData&) override {
    if (hover_) Note("Enter");
  }
  void OnPointerExit(PointerEventData&) override {
    if (hover_) Note("Exit");
  }

 private:
  void Note(const std::string& what) { log_->push_back(name() + "." + what); }
  Log* log_;
  bool hover_;
};

// Leaves the drag threshold at its default, as it does not handle InitializePotentialDrag. It
// accepts drops as well, so a drop can show which of two nested recorders is reached first.
class DragRecorder : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler,
                     public DropHandler {
 public:
  explicit DragRecorder(Log* log) : log_(log) {}
  void OnBeginDrag(PointerEventData&) override { log_->push_back(name() + ".BeginDrag"); }
  void OnDrag(PointerEventData&) override { log_->push_back(name() + ".Drag"); }
  void OnEndDrag(PointerEventData&) override { log_->push_back(name() + ".EndDrag"); }
  void OnDrop(PointerEventData&) override { log_->push_back(name() + ".Drop"); }

 private:
  Log* log_;
};

class EventSystemTest : public testing::UiFixture {
 protected:
  // Gives "-" for no hit, so that empty points compare as strings like the others.
  std::string TopAt(Vector2 p) {
    GameObject* top = ui.TopmostAt(p);
    return top ? top->name() : "-";
  }
  void Tap(Vector2 p) {
    ui.PointerDownAt(p);
    ui.PointerUpAt(p);
  }
  Log log;
};

// Each case applies one change, checks one point and undoes the change, so the cases do not build
// on each other.
TEST_F(EventSystemTest, TheTopMostRaycastTargetIsHit) {
  // Back covers 0..400; its child covers 50..150; Front, a later sibling of
  // Back, covers 100..300 and so lies over Back's child.
  GameObject& back = Box("Back", {0, 0}, {400, 400});
  Box("BackChild", {50, 50}, {100, 100}, &back);
  GameObject& front = Box("Front", {100, 100}, {200, 200});

  struct Case {
    const char* name;
    std::function<void()> change;
    std::function<void()> undo;
    Vector2 at;
    const char* top;
  };
  // The points decide what appears once Front is skipped: (120, 120) also lies in BackChild,
  // whereas (200, 200) is past BackChild's edge at 150 and falls through to Back.
  const Case cases[] = {
      {"deeper child over its parent", [] {}, [] {}, {60, 60}, "BackChild"},
      {"later sibling over an earlier one's child", [] {}, [] {}, {120, 120}, "Front"},
      {"outside every rectangle", [] {}, [] {}, {500, 500}, "-"},
      {"inactive objects are skipped", [&] { front.SetActive(false); }, [&] { front.SetActive(true); }, {120, 120},
       "BackChild"},
      {"non-raycast graphics are skipped", [&] { front.GetComponent<Image>()->SetRaycastTarget(false); },
       [&] { front.GetComponent<Image>()->SetRaycastTarget(true); }, {120, 120}, "BackChild"},
      {"a disabled graphic is skipped", [&] { front.GetComponent<Image>()->SetEnabled(false); },
       [&] { front.GetComponent<Image>()->SetEnabled(true); }, {200, 200}, "Back"},
      {"a scale of 0 is skipped", [&] { front.transform().SetLocalScale(Vector3::zero()); },
       [&] { front.transform().SetLocalScale(Vector3::one()); }, {200, 200}, "Back"},
      {"a group that does not block raycasts lets the pointer through",
       [&] { front.AddComponent<CanvasGroup>().blocksRaycasts = false; },
       [&] { scene.Destroy(front.GetComponent<CanvasGroup>()); Frame(); }, {200, 200}, "Back"},
      {"a transparent image still blocks", [&] { front.GetComponent<Image>()->SetColor(Color::clear()); },
       [&] { front.GetComponent<Image>()->SetColor(Color::white()); }, {200, 200}, "Front"},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_EQ(TopAt(c.at), c.top) << c.name;
    c.undo();
  }
  // Passes only if every undo above really restored Front.
  EXPECT_EQ(TopAt({200, 200}), "Front");
}

// The blocker is fully transparent and has no handler, yet it keeps the press from the button. The
// failed click must also name what covers the target.
TEST_F(EventSystemTest, AFullScreenBlockerTakesEveryPressAndLaterCanvasesLieOnTop) {
  GameObject& button = Box("Button", {100, 100}, {100, 50});
  int clicks = 0;
  button.AddComponent<Button>().onClick.Add([&] { ++clicks; });
  GameObject& blocker = CreateStretchedUiObject(scene, "Blocker", &canvas->transform());
  blocker.AddComponent<Image>().SetColor(Color::clear());

  EXPECT_FALSE(ui.Click("Canvas/Button"));
  EXPECT_EQ(ui.lastFailure(), "Canvas/Button: covered by Canvas/Blocker");
  EXPECT_EQ(clicks, 0);
  blocker.SetActive(false);
  EXPECT_TRUE(ui.Click("Canvas/Button"));
  EXPECT_EQ(clicks, 1);

  // A second canvas with a higher sorting order is drawn, and hit, above.
  Canvas& top = CreateCanvas(scene, "TipCanvas");
  top.SetScreenSize(800, 600);
  // Order 1 puts the tip above the first canvas and -1 below it. The blocker is inactive by then,
  // so the button is the one to reappear.
  top.SetSortingOrder(1);
  CreateUiObject(scene, "Tip", &top.transform(), {800, 600}).AddComponent<Image>();
  EXPECT_EQ(TopAt({120, 120}), "Tip");
  top.SetSortingOrder(-1);
  EXPECT_EQ(TopAt({120, 120}), "Button");
}

// Frame spans 100 to 150 vertically and List, offset by -50 inside it, spans 50 to 150. Height 120
// is in both; height 75 is in List only, so it is hit just while the mask is off.
TEST_F(EventSystemTest, AMaskedPartOfAListIsNotHit) {
  // A list 100 high inside a frame 50 high: its lower half is cut away.
  GameObject& frame = Box("Frame", {0, 100}, {200, 50});
  frame.AddComponent<RectMask2D>();
  Box("List", {0, -50}, {200, 100}, &frame);
  EXPECT_EQ(TopAt({100, 120}), "List");
  EXPECT_EQ(TopAt({100, 75}), "-");
  frame.GetComponent<RectMask2D>()->SetEnabled(false);
  EXPECT_EQ(TopAt({100, 75}), "List");
}

// An orthographic size of 8 shows 16 units over 512 px, or 32 px per unit. The 256 px box is
// therefore 8 units wide, and with the camera centred on (8, 8) its corner falls on (0, 0). The
// depth is the camera's -10 plus the plane distance 5.
TEST_F(EventSystemTest, ACameraCanvasCoversTheCameraViewAndIsHitThroughIt) {
  GameObject& cameraObject = scene.CreateGameObject("Camera");
  cameraObject.transform().SetPosition({8, 8, -10});
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.SetOrthographicSize(8);
  camera.SetScreenSize(512, 512);
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(&camera);
  canvas->SetPlaneDistance(5);
  GameObject& quarter = Box("Quarter", {0, 0}, {256, 256});

  auto corners = RectOf(quarter).GetWorldCorners();
  EXPECT_EQ(corners[0], Vector3(0, 0, -5));
  EXPECT_EQ(corners[2], Vector3(8, 8, -5));
  EXPECT_EQ(TopAt({100, 100}), "Quarter");
  EXPECT_EQ(TopAt({300, 300}), "-");
  cameraObject.transform().SetPosition({16, 16, -10});  // the canvas follows its camera
  EXPECT_EQ(TopAt({100, 100}), "Quarter");
  // The camera moved by (8, 8), and the corner moves with it, while the same screen point still
  // hits the box.
  EXPECT_EQ(RectOf(quarter).GetWorldCorners()[0], Vector3(8, 8, -5));
}

// Covers a hit on a child without handlers, a release away from the pressed object, and repeated
// taps.
TEST_F(EventSystemTest, PressReleaseAndClickGoToTheHandlerAboveTheHit) {
  GameObject& a = Box("A", {0, 0}, {100, 100});
  a.AddComponent<Recorder>(&log);
  GameObject& label = Box("Label", {10, 10}, {50, 20}, &a);  // no handler of its own
  label.AddComponent<Text>();
  Box("B", {200, 0}, {100, 100}).AddComponent<Recorder>(&log);

  Tap({20, 20});
  EXPECT_EQ(log, (Log{"A.Down", "A.Up", "A.Click1"})) << "the label's press reaches A";
  log.clear();

  ui.PointerDownAt({50, 50});
  ui.PointerMoveTo({250, 50});
  ui.PointerUpAt({250, 50});
  EXPECT_EQ(log, (Log{"A.Down", "A.Up"})) << "released elsewhere: A hears the release, nobody clicks";
  log.clear();

  // Two taps inside one frame are two clicks; quick repeats count up.
  Frame(60);
  // All four events wait for the next Frame, so order within one frame is tested. A is already the
  // last pressed object, so only the pause before this keeps the first tap at count 1.
  backend.PointerDown({50, 50});
  backend.PointerUp({50, 50});
  backend.PointerDown({50, 50});
  backend.PointerUp({50, 50});
  Frame();
  EXPECT_EQ(log, (Log{"A.Down", "A.Up", "A.Click1", "A.Down", "A.Up", "A.Click2"}));
}

// Inner lies within Panel, so the first move enters both, innermost first. The second move stays
// over Panel, which therefore hears nothing until the pointer leaves it too.
TEST_F(EventSystemTest, EnterAndExitFollowTheHierarchyUnderTheMouse) {
  GameObject& panel = Box("Panel", {0, 0}, {300, 300});
  panel.AddComponent<Recorder>(&log, true);
  Box("Inner", {10, 10}, {50, 50}, &panel).AddComponent<Recorder>(&log, true);
  ui.PointerMoveTo({20, 20});
  ui.PointerMoveTo({200, 200});
  ui.PointerMoveTo({500, 500});
  EXPECT_EQ(log, (Log{"Inner.Enter", "Panel.Enter", "Inner.Exit", "Panel.Exit"}));
}

// A click counts only if the button and its inner group are interactable and the outer group is
// too, unless the inner group ignores its parents.
TEST_F(EventSystemTest, ButtonsClickOnlyWhileInteractable) {
  GameObject& panel = Box("Panel", {0, 0}, {300, 300});
  GameObject& inner = Box("Inner", {0, 0}, {300, 300}, &panel);
  GameObject& o = Box("Button", {100, 100}, {100, 50}, &inner);
  auto& button = o.AddComponent<Button>();
  int clicks = 0;
  button.onClick.Add([&] { ++clicks; });

  auto& outer = panel.AddComponent<CanvasGroup>();
  auto& own = inner.AddComponent<CanvasGroup>();
  struct Case {
    const char* name;
    bool buttonInteractable, outerInteractable, innerInteractable, innerIgnoresParents;
    bool clicks;
  };
  const Case cases[] = {
      {"everything allows", true, true, true, false, true},
      {"button switched off", false, true, true, false, false},
      {"outer group switched off", true, false, true, false, false},
      {"inner group ignores the outer one", true, false, true, true, true},
      {"inner group switched off", true, true, false, true, false},
  };
  for (const Case& c : cases) {
    button.SetInteractable(c.buttonInteractable);
    outer.interactable = c.outerInteractable;
    own.interactable = c.innerInteractable;
    own.ignoreParentGroups = c.innerIgnoresParents;
    clicks = 0;
    // Switching off interaction does not hide the button from the raycast: the simulated click
    // succeeds, and only onClick stays silent.
    EXPECT_TRUE(ui.Click("Canvas/Panel/Inner/Button")) << c.name << ": the press reaches it either way";
    EXPECT_EQ(clicks, c.clicks ? 1 : 0) << c.name;
    // The visible state must agree with the clicks: Disabled exactly in the cases where no click
    // is expected.
    EXPECT_EQ(button.currentSelectionState() == Selectable::SelectionState::Disabled, !c.clicks) << c.name;
  }
}

// Item takes the press and its parent List the drag, so the two roles fall to different objects
// and the takeover can be seen.
TEST_F(EventSystemTest, ADragStartsPastTheThresholdAndTakesThePressOver) {
  GameObject& list = Box("List", {0, 0}, {400, 400});
  list.AddComponent<DragRecorder>(&log);
  Box("Item", {0, 0}, {100, 100}, &list).AddComponent<Recorder>(&log);
  Box("Target", {300, 0}, {100, 100}, &list).AddComponent<DragRecorder>(&log);

  ui.PointerDownAt({50, 50});
  ui.PointerMoveTo({55, 50});
  EXPECT_EQ(log, (Log{"Item.Down"})) << "5 px is below the 10 px threshold";
  ui.PointerMoveTo({70, 50});
  ui.PointerMoveTo({350, 50});
  ui.PointerUpAt({350, 50});
  // The move to 70 is 20 px from the press, so it starts the drag, releases Item and already sends
  // the first Drag. The move to 350 sends the second; the release at the same point has zero delta
  // and adds none. Target gets the drop ahead of List, its parent.
  EXPECT_EQ(log, (Log{"Item.Down", "List.BeginDrag", "Item.Up", "List.Drag", "List.Drag", "Target.Drop",
                      "List.EndDrag"}));
}

// Three triggers are added but two remain, because the second PointerDown entry replaces the
// first; "first" must never be logged.
TEST_F(EventSystemTest, EventTriggerEntriesAreReplacedPerTypeAndHearTheReleaseOutside) {
  GameObject& image = Box("SceneImage", {0, 0}, {200, 200});
  EventTrigger::AddTrigger(image, EventTriggerType::PointerDown, [&](BaseEventData&) { log.push_back("first"); });
  EventTrigger::AddTrigger(image, EventTriggerType::PointerUp, [&](BaseEventData&) { log.push_back("up"); });
  EventTrigger::AddTrigger(image, EventTriggerType::PointerDown, [&](BaseEventData& e) {
    // The callback takes the base type; the cast relies on pointer events passing a
    // PointerEventData.
    auto& pointer = static_cast<PointerEventData&>(e);
    log.push_back("down at " + std::to_string(static_cast<int>(pointer.position.x)));
  });
  ASSERT_EQ(image.GetComponent<EventTrigger>()->triggers.size(), 2u);

  ui.PointerDownAt({50, 50});
  ui.PointerMoveTo({150, 50});
  ui.PointerMoveTo({600, 50});  // off the image
  ui.PointerUpAt({600, 50});
  // The release is at 600, outside the 200 px image, and still arrives because the image took the
  // press.
  EXPECT_EQ(log, (Log{"down at 50", "up"}));
}

// The background can be hit but has no select handler, so pressing it clears the selection rather
// than moving it.
TEST_F(EventSystemTest, PressingSelectsAndPressingElsewhereDeselects) {
  GameObject& a = Box("A", {0, 0}, {100, 100});
  a.AddComponent<Button>();
  Box("Background", {200, 0}, {100, 100});
  EventSystem* system = EventSystem::current();
  // Stops the test here, as the pointer is dereferenced below.
  ASSERT_NE(system, nullptr);
  ui.Click("Canvas/A");
  EXPECT_EQ(system->currentSelectedGameObject(), &a);
  ui.Click("Canvas/Background");
  EXPECT_EQ(system->currentSelectedGameObject(), nullptr);
}

// The fingers are released in the reverse order of their presses. Each has its own record, so B's
// release leaves A's press alone and both clicks count 1.
TEST_F(EventSystemTest, TouchesAreRoutedPerFinger) {
  GameObject& a = Box("A", {0, 0}, {100, 100});
  a.AddComponent<Recorder>(&log);
  Box("B", {200, 0}, {100, 100}).AddComponent<Recorder>(&log);
  backend.PointerDown({50, 50}, 0);
  backend.PointerDown({250, 50}, 1);
  Frame();
  backend.PointerUp({250, 50}, 1);
  backend.PointerUp({50, 50}, 0);
  Frame();
  EXPECT_EQ(log, (Log{"A.Down", "B.Down", "B.Up", "B.Click1", "A.Up", "A.Click1"}));
}

// The Up comes from the disabling itself, although the pointer is still over A, where an ordinary
// release would click. The later release finds no routing system and must add nothing to the log.
TEST_F(EventSystemTest, DisablingTheEventSystemReleasesHeldPointersWithoutAClick) {
  Box("A", {0, 0}, {100, 100}).AddComponent<Recorder>(&log);
  ui.PointerDownAt({50, 50});
  EventSystem::current()->SetEnabled(false);
  EXPECT_EQ(EventSystem::current(), nullptr);
  ui.PointerUpAt({50, 50});
  EXPECT_EQ(log, (Log{"A.Down", "A.Up"}));
}

}  // namespace
}  // namespace leapgrid
