/*
 * Runs the object pool and its registry against a real engine and scene. The template carries a
 * listener that writes to one shared log, so a test can compare the exact sequence of
 * notifications as well as the pool's counts. Destruction is deferred, so the tests read counts or
 * isDestroying for the immediate effect and call RunFrames where the objects must really be gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/pool/object_pool.h"

namespace leapgrid {
namespace {

// Writes what it hears, with the pool's key.
class Ear : public Component, public PoolListener {
 public:
  explicit Ear(std::vector<std::string>* heard) : heard_(heard) {}
  // Instances are copies of the template, so this component must be copyable. A copy keeps the
  // same log pointer, which gathers the notifications of different instances in one vector, in
  // call order.
  Ear(const Ear&) = default;
  void OnSpawned(GameObject& target, ObjectPool& sender) override {
    heard_->push_back("spawned " + sender.key() + (target.activeSelf() ? " active" : " inactive"));
  }
  void OnDespawned(GameObject& target, ObjectPool& sender) override {
    heard_->push_back("despawned " + sender.key() + (target.activeSelf() ? " active" : " inactive"));
  }

 private:
  std::vector<std::string>* heard_;
};

// Declaration order matters here: the engine takes the clock, the scene comes from the engine, and
// both objects come from the scene. The constructor body runs after them, when the template can
// already receive its listener.
class ObjectPoolTest : public ::testing::Test {
 protected:
  ObjectPoolTest() {
    prefab.AddComponent<Ear>(&heard);
    prefab.transform().SetLocalPosition({1.0f, 2.0f});
  }

  std::vector<std::string> heard;
  ManualClock clock;
  Engine engine{clock};
  Scene& scene = engine.scene();
  GameObject& prefab = scene.CreateGameObject("Bullet");
  GameObject& root = scene.CreateGameObject("PoolRoot");
};

TEST_F(ObjectPoolTest, SpawnsFreeInstancesFirstAndTakesThemBackOnce) {
  auto pool = std::make_shared<ObjectPool>("Bullet", prefab, &root.transform(), 2);
  EXPECT_FALSE(prefab.activeSelf()) << "the template is kept inactive";
  EXPECT_EQ(pool->countDespawned(), 2);
  EXPECT_EQ(root.transform().childCount(), 2);
  size_t objects = scene.objectCount();

  GameObject* a = pool->Spawn();
  GameObject* b = pool->Spawn({5.0f, 6.0f}, 90.0f);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(scene.objectCount(), objects) << "preallocated instances are used before new ones are made";
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->transform().localPosition(), (Vector3{1.0f, 2.0f})) << "the template's local values";
  EXPECT_EQ(b->transform().position(), (Vector3{5.0f, 6.0f}));
  EXPECT_FLOAT_EQ(b->transform().rotation(), 90.0f);
  EXPECT_EQ(pool->countSpawned(), 2);

  GameObject* c = pool->Spawn();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(scene.objectCount(), objects + 1) << "an empty pool makes a new instance";
  EXPECT_EQ(&c->transform().parent()->gameObject(), &root);

  EXPECT_TRUE(pool->Despawn(*a));
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(pool->Despawn(*a)) << "a second return is refused";
  EXPECT_FALSE(pool->Despawn(prefab)) << "the template was never handed out";
  EXPECT_EQ(pool->countSpawned(), 2);
  // The third spawn found the pool empty, so the instance just returned is the sole free one and
  // the result is certain.
  EXPECT_EQ(pool->Spawn(), a) << "the returned instance is reused";

  // Four successful spawns and one successful return make five entries; preallocation and the two
  // refused returns notify nobody.
  EXPECT_EQ(heard, (std::vector<std::string>{"spawned Bullet active", "spawned Bullet active", "spawned Bullet active",
                                             "despawned Bullet inactive", "spawned Bullet active"}));
}

TEST_F(ObjectPoolTest, DestroyedInstancesDropOutAndAGoneTemplateSpawnsNothing) {
  auto pool = std::make_shared<ObjectPool>("Bullet", prefab, &root.transform(), 1);
  GameObject* a = pool->Spawn();
  GameObject* b = pool->Spawn();
  scene.Destroy(a);
  EXPECT_EQ(pool->countSpawned(), 1) << "an instance being destroyed no longer counts";
  RunFrames(engine, clock, 1);
  EXPECT_TRUE(pool->IsSpawned(*b));
  EXPECT_TRUE(pool->Despawn(*b));

  scene.Destroy(&prefab);
  RunFrames(engine, clock, 1);
  // Handing out a free instance needs no template; the next call finds no free one, would have to
  // copy the template, and returns null.
  EXPECT_EQ(pool->Spawn(), b) << "a free instance still serves";
  log::ScopedCapture capture;
  EXPECT_EQ(pool->Spawn(), nullptr);
  EXPECT_TRUE(capture.Contains("Object pool Bullet: its template no longer exists"));
}

TEST_F(ObjectPoolTest, RegistryKeepsOnePoolPerKeyAndRemovingDestroysItsInstances) {
  PoolRegistry registry;
  GameObject& other = scene.CreateGameObject("Other");
  auto first = registry.Create("Bullet", prefab, &root.transform(), 2);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(registry.Create("Bullet", other, &root.transform(), 3), nullptr);
  EXPECT_TRUE(other.activeSelf()) << "a refused registration touches nothing";
  EXPECT_EQ(registry.Find("Bullet"), first.get());
  EXPECT_EQ(registry.Find("Bullet")->countDespawned(), 2);

  GameObject* spawned = registry.Find("Bullet")->Spawn();
  ASSERT_NE(spawned, nullptr);
  EXPECT_TRUE(registry.Remove("Bullet"));
  EXPECT_FALSE(registry.Remove("Bullet"));
  EXPECT_TRUE(spawned->isDestroying());
  // Remove has so far only marked the instances; this frame completes their destruction, including
  // that of the one never spawned.
  RunFrames(engine, clock, 1);
  EXPECT_EQ(root.transform().childCount(), 0);
  EXPECT_FALSE(prefab.isDestroying()) << "the template is the caller's";
}

}  // namespace
}  // namespace leapgrid
