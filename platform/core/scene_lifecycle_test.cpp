/*
 * Tests when a scene wakes, starts, updates, disables, clones and frees objects and their
 * components. Probe components, and in one test a scene listener, append strings to a shared log,
 * so an expected HookLog checks both which hooks ran and their order. The fixture steps the engine
 * with a hand-driven clock, and frame-end work such as deferred destruction happens inside those
 * steps. Several tests clear the log midway, so their later expectation covers just what followed.
 * Where lifetime matters, handles are checked instead of references, because the objects are freed
 * when a frame ends.
 */
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/core/clone_map.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/test_probe.h"

namespace leapgrid {
namespace {

using testing::HookLog;
using testing::Probe;

// gtest constructs a new fixture for each test, so prefabs, objects and log entries from one test
// are not seen by another.
class LifecycleTest : public ::testing::Test {
 protected:
  void Frames(int n) { RunFrames(engine, clock, n); }
  // One frame at a frame length that runs exactly one fixed step.
  void OneStepFrame() { RunFrames(engine, clock, 1, kFixedStep); }

  HookLog log;  // before the engine: teardown hooks still write to it
  // The engine is built from this clock, so the clock must be declared first. Members are
  // destroyed in reverse order, which keeps it alive until the engine is gone.
  ManualClock clock;
  Engine engine{clock};
  Scene& scene = engine.scene();
};

// Records the hook of another probe as seen from Awake, to show that a
// builder's fields are set before anything wakes.
class ReadsSibling : public Component {
 public:
  explicit ReadsSibling(HookLog* log) : log_(log) {}
  int value = 0;

 protected:
  void Awake() override { log_->push_back("ReadsSibling.Awake value=" + std::to_string(value)); }
  void Start() override {
    // Every Awake of the instantiation has run: the child is findable and awake.
    log_->push_back(std::string("ReadsSibling.Start child=") +
                    (transform().Find("Child") ? "found" : "missing"));
  }

 private:
  HookLog* log_;
};

TEST_F(LifecycleTest, PrefabWakesWholeTreeThenStartsBeforeFirstUpdate) {
  engine.prefabs().Register("Thing", [this](GameObject& root) {
    root.AddComponent<Probe>(&log, "root", false);
    root.AddComponent<ReadsSibling>(&log).value = 7;  // set after AddComponent, seen by Awake
    GameObject& child = scene.CreateGameObject("Child", &root.transform());
    child.AddComponent<Probe>(&log, "child", false);
    log.push_back("builder done");
  });
  GameObject* thing = scene.Instantiate("Thing", Vector3{3, 4}, 90.0f);
  ASSERT_NE(thing, nullptr);
  EXPECT_EQ(thing->transform().position(), (Vector3{3, 4}));
  log.push_back("instantiated");
  OneStepFrame();
  // The value is 7 because Awake waited for the builder to finish; waking inside AddComponent
  // would have logged 0. Waking completes one object before moving to its child, and the Starts
  // follow in the same order during the first frame. Probes made with false leave their per-frame
  // updates out of the log, which is why no FixedUpdate or Update entries appear.
  EXPECT_EQ(log, (HookLog{"builder done", "root.Awake", "root.OnEnable", "ReadsSibling.Awake value=7",
                          "child.Awake", "child.OnEnable", "instantiated", "root.Start",
                          "ReadsSibling.Start child=found", "child.Start"}));
}

TEST_F(LifecycleTest, UnknownPrefabIsAnErrorNotACrash) {
  log::ScopedCapture capture;
  EXPECT_EQ(scene.Instantiate("Nope"), nullptr);
  EXPECT_TRUE(capture.Contains("Prefab not found: Nope"));
  // The failed lookup must not leave an empty root behind.
  EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(LifecycleTest, HookOrderOverFrames) {
  GameObject& a = scene.CreateGameObject("A");
  a.AddComponent<Probe>(&log, "a");
  GameObject& b = scene.CreateGameObject("B");
  b.AddComponent<Probe>(&log, "b");
  // Outside a prefab builder AddComponent wakes the component immediately, so Awake and OnEnable
  // are already logged here.
  log.clear();
  OneStepFrame();
  // Each phase runs over all objects before the next phase begins: b.Start comes before
  // a.FixedUpdate.
  EXPECT_EQ(log, (HookLog{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                          "a.LateUpdate", "b.LateUpdate"}));
  log.clear();
  scene.Destroy(&a);
  OneStepFrame();
  // Destroyed objects keep updating until the frame ends, then disable and go.
  EXPECT_EQ(log, (HookLog{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
                          "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeWakesAtOnceAndStartsNextUpdate) {
  GameObject& a = scene.CreateGameObject("A");
  Frames(1);
  a.AddComponent<Probe>(&log, "late");
  EXPECT_EQ(log, (HookLog{"late.Awake", "late.OnEnable"}));
  log.clear();
  Frames(1);
  EXPECT_EQ(log, (HookLog{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsAreDormantUntilActivated) {
  engine.prefabs().Register("Sleeper", [this](GameObject& root) {
    // Deactivating the root inside the builder comes before anything wakes, so the probe added
    // next gets no Awake when Instantiate returns.
    root.SetActive(false);
    root.AddComponent<Probe>(&log, "s");
  });
  GameObject* s = scene.Instantiate("Sleeper");
  Frames(3);
  EXPECT_TRUE(log.empty()) << "no Awake, no updates while inactive";

  s->SetActive(true);
  EXPECT_EQ(log, (HookLog{"s.Awake", "s.OnEnable"}));
  log.clear();
  OneStepFrame();
  EXPECT_EQ(log, (HookLog{"s.Start", "s.FixedUpdate", "s.Update", "s.LateUpdate"}));

  // Deactivating a parent silences the child; Awake and Start never repeat.
  log.clear();
  GameObject& parent = scene.CreateGameObject("P");
  // Moving between two active places in the hierarchy raises no hooks; the expected log below
  // begins with the OnDisable from the parent's deactivation.
  s->transform().SetParent(&parent.transform());
  parent.SetActive(false);
  // The child's own flag stays true while its parent is inactive, which is what lets it come back
  // when the parent does.
  EXPECT_FALSE(s->activeInHierarchy());
  EXPECT_TRUE(s->activeSelf());
  OneStepFrame();
  parent.SetActive(true);
  OneStepFrame();
  // This log spans two frames. The one run while the parent was inactive adds nothing between
  // OnDisable and OnEnable.
  EXPECT_EQ(log, (HookLog{"s.OnDisable", "s.OnEnable", "s.FixedUpdate", "s.Update", "s.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsAwakeButNoStartUntilEnabled) {
  engine.prefabs().Register("Off", [this](GameObject& root) {
    root.AddComponent<Probe>(&log, "off").SetEnabled(false);
  });
  GameObject* off = scene.Instantiate("Off");
  OneStepFrame();
  // Awake depends on the object being active, not on the component's enabled flag, whereas
  // OnEnable and Start wait for the flag.
  EXPECT_EQ(log, (HookLog{"off.Awake"}));
  log.clear();
  off->GetComponent<Probe>()->SetEnabled(true);
  OneStepFrame();
  EXPECT_EQ(log, (HookLog{"off.OnEnable", "off.Start", "off.FixedUpdate", "off.Update", "off.LateUpdate"}));
}

TEST_F(LifecycleTest, HandlesGoStaleOnlyWhenTheFrameEnds) {
  GameObject& parent = scene.CreateGameObject("Parent");
  GameObject& child = scene.CreateGameObject("Child", &parent.transform());
  Probe& probe = child.AddComponent<Probe>(&log, "c");
  ObjectHandle parentHandle = parent.handle();
  Handle<Probe> probeHandle = &probe;
  Handle<Transform> childTransform = &child.transform();

  scene.Destroy(&parent);
  EXPECT_TRUE(child.isDestroying());
  EXPECT_EQ(parentHandle.Get(), &parent) << "still there for the rest of the frame";
  // After this frame parent, child and probe refer to freed memory, so the checks below go through
  // the handles alone.
  Frames(1);
  EXPECT_FALSE(parentHandle);
  EXPECT_FALSE(probeHandle);
  EXPECT_FALSE(childTransform);
  EXPECT_EQ(scene.objectCount(), 0u);

  // A new object in the freed slot does not revive the old handle.
  GameObject& fresh = scene.CreateGameObject("Fresh");
  EXPECT_FALSE(parentHandle);
  EXPECT_NE(fresh.handle(), parentHandle);
  EXPECT_EQ(fresh.handle().Get(), &fresh);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  GameObject& a = scene.CreateGameObject("A");
  Probe& p = a.AddComponent<Probe>(&log, "p", false);
  Handle<Probe> h = &p;
  scene.Destroy(&p);
  log.clear();
  Frames(1);
  // A component destroyed before its first frame still gets its Start in that frame, then
  // OnDisable and OnDestroy at the end.
  EXPECT_EQ(log, (HookLog{"p.Start", "p.OnDisable", "p.OnDestroy"}));
  EXPECT_FALSE(h);
  // The count leaves out the Transform, so an object without added components reports 0.
  EXPECT_EQ(a.componentCount(), 0);
  EXPECT_TRUE(a.handle());
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
  GameObject& a = scene.CreateGameObject("A");
  ObjectHandle h = a.handle();
  // Six frames make 0.1 s, so a delay of 0.105 s falls between the sixth frame and the seventh, at
  // about 0.117 s. Keeping the due time off a frame boundary avoids depending on rounding.
  scene.Destroy(&a, 0.105f);
  engine.time().SetTimeScale(0.0f);
  Frames(30);
  EXPECT_TRUE(h) << "paused: scaled time stands still";
  engine.time().SetTimeScale(1.0f);
  Frames(6);  // 0.1 s of scaled time: not yet due
  EXPECT_TRUE(h);
  Frames(1);
  EXPECT_FALSE(h);
}

// Writes to the same log as the probes, so the order of notices relative to component hooks can be
// compared.
class RecordingListener : public SceneListener {
 public:
  explicit RecordingListener(HookLog* log) : log_(log) {}
  void OnObjectEnabled(GameObject& o) override { log_->push_back("enabled " + o.name()); }
  void OnObjectDisabled(GameObject& o) override { log_->push_back("disabled " + o.name()); }
  void OnObjectDestroyed(GameObject& o) override { log_->push_back("destroyed " + o.name()); }

 private:
  HookLog* log_;
};

TEST_F(LifecycleTest, ListenersHearDeactivationAndDestructionAfterTheHooks) {
  RecordingListener listener(&log);
  scene.AddListener(&listener);
  GameObject& parent = scene.CreateGameObject("P");
  GameObject& child = scene.CreateGameObject("C", &parent.transform());
  child.AddComponent<Probe>(&log, "c", false);
  parent.SetActive(false);
  parent.SetActive(true);
  scene.Destroy(&parent);
  Frames(1);
  // The listener is a local that dies before the fixture's engine, so leaving it registered would
  // give the scene a dangling pointer.
  scene.RemoveListener(&listener);
  // Hooks and notices interleave object by object, parent first. On destruction the whole tree is
  // disabled before any object of it is destroyed. "enabled C" precedes c.Awake because the probe
  // was added to an object already active, and switching the parent off and on before the first
  // frame still yields a single c.Start.
  EXPECT_EQ(log, (HookLog{"enabled P", "enabled C", "c.Awake", "c.OnEnable", "disabled P", "c.OnDisable",
                          "disabled C", "enabled P", "c.OnEnable", "enabled C", "c.Start", "disabled P",
                          "c.OnDisable", "disabled C", "destroyed P", "c.OnDestroy", "destroyed C"}));
}

// A component that keeps a reference into its own tree.
class Pointer : public Component {
 public:
  Handle<GameObject> target;
  int hits = 0;

 protected:
  // The copy starts out with the original's target, so the map swaps that object for its
  // counterpart in the new tree. Without this the copy would keep pointing into the original.
  void OnCloned(const CloneMap& map) override { target = map.Map(target.Get()); }
};

TEST_F(LifecycleTest, CloneCopiesTreeAndRemapsInnerReferences) {
  GameObject& original = scene.CreateGameObject("Bullet");
  original.SetTag("Bullet");
  original.transform().SetLocalScale({-1, 1, 1});
  GameObject& inner = scene.CreateGameObject("Inner", &original.transform());
  Pointer& pointer = original.AddComponent<Pointer>();
  pointer.target = &inner;
  pointer.hits = 3;
  original.SetActive(false);  // templates stay inactive; so do their copies

  // The original sits at the origin, so finding the copy at (5, 0) shows that the position
  // argument was applied.
  GameObject& copy = scene.Instantiate(original, Vector3{5, 0}, 0.0f);
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_EQ(copy.tag(), "Bullet");
  EXPECT_EQ(copy.transform().localScale(), (Vector3{-1, 1, 1}));
  EXPECT_EQ(copy.transform().position(), (Vector3{5, 0}));
  ASSERT_EQ(copy.transform().childCount(), 1);
  Pointer* copied = copy.GetComponent<Pointer>();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, &pointer);
  EXPECT_EQ(copied->hits, 3);
  // The copy's target must be its own first child, while the original's still refers to inner.
  EXPECT_EQ(copied->target.Get(), &copy.transform().GetChild(0)->gameObject());
  EXPECT_EQ(pointer.target.Get(), &inner);
}

}  // namespace
}  // namespace leapgrid
