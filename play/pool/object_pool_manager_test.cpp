/*
 * Runs ObjectPoolManager and PoolObjectControl together in a real engine on a manual clock: which
 * template a name keeps, early and timed returns, removal, and names whose template is gone. The
 * registry is static and outlives each engine, so the fixture resets it before and after each
 * test. The second reset runs in the destructor's body, before the engine member is destroyed.
 * Game time moves only when a test runs frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "play/pool/object_pool_manager.h"
#include "play/pool/pool_object_control.h"

namespace leapgrid {
namespace {

class ObjectPoolManagerTest : public ::testing::Test {
 protected:
  ObjectPoolManagerTest() { ObjectPoolManager::Reset(); }
  ~ObjectPoolManagerTest() override { ObjectPoolManager::Reset(); }

  // Adding 0.5 before the cast rounds to the nearest frame at 60 per second: 0.9 s becomes 54
  // frames, even if the product falls slightly below 54.
  void Seconds(double seconds) { RunFrames(engine, clock, static_cast<int>(seconds * 60.0 + 0.5)); }
  // Find's result is dereferenced unchecked, so the name must have a pool.
  ObjectPool& Pool(const std::string& name) { return *ObjectPoolManager::objectPool.Find(name); }
  PoolObjectControl& Spawn(const std::string& name) {
    GameObject* o = ObjectPoolManager::Spawn(name, {}, 0.0f);
    EXPECT_NE(o, nullptr);
    return *o->GetComponent<PoolObjectControl>();
  }

  // Declaration order matters: the engine is built on the clock, and the scene and its objects
  // come from the engine.
  ManualClock clock;
  Engine engine{clock};
  Scene& scene = engine.scene();
  GameObject& root = scene.CreateGameObject("PoolRoot");
  GameObject& bullet = scene.CreateGameObject("Bullet");
};

TEST_F(ObjectPoolManagerTest, TheFirstRegistrationOfANameWins) {
  GameObject& other = scene.CreateGameObject("OtherBullet");
  ObjectPoolManager::AddPoolObject("Bullet", &bullet, &root.transform(), 3);
  // Both the template and the amount differ from the first call, so the checks below would notice
  // if either were taken over.
  ObjectPoolManager::AddPoolObject("Bullet", &other, &root.transform(), 5);

  EXPECT_FALSE(bullet.activeSelf());
  ASSERT_NE(bullet.GetComponent<PoolObjectControl>(), nullptr);
  EXPECT_EQ(bullet.GetComponent<PoolObjectControl>()->origParent.Get(), &root.transform());
  EXPECT_TRUE(other.activeSelf()) << "the second template is left alone";
  EXPECT_EQ(other.GetComponent<PoolObjectControl>(), nullptr);
  EXPECT_EQ(Pool("Bullet").prefab(), &bullet);
  EXPECT_EQ(Pool("Bullet").countDespawned(), 3);
  EXPECT_EQ(root.transform().childCount(), 3);
}

TEST_F(ObjectPoolManagerTest, AnEarlyReturnCancelsTheTimer) {
  ObjectPoolManager::AddPoolObject("Bullet", &bullet, &root.transform(), 1);
  PoolObjectControl& shot = Spawn("Bullet");
  EXPECT_EQ(shot.pool.lock().get(), &Pool("Bullet"));
  shot.DoDespawnDelay(1.0f);
  Seconds(0.5);
  shot.Despawn();  // the cannon returns it early
  EXPECT_FALSE(shot.gameObject().activeSelf());
  EXPECT_FALSE(shot.isDespawnScheduled());

  PoolObjectControl& again = Spawn("Bullet");
  ASSERT_EQ(&again, &shot) << "the same instance is handed out again";
  // 0.5 s and 0.75 s make 1.25 s since the timer was set, so a timer that survived the early
  // return would have fired by now.
  Seconds(0.75);  // past the first timer's 1 s
  EXPECT_TRUE(again.gameObject().activeSelf()) << "the cancelled timer did not return the new use";
  EXPECT_EQ(Pool("Bullet").countSpawned(), 1);
}

TEST_F(ObjectPoolManagerTest, DelayedReturnRunsOnGameTimeWithItsActionOnce) {
  ObjectPoolManager::AddPoolObject("Bullet", &bullet, &root.transform(), 1);
  GameObject& elsewhere = scene.CreateGameObject("Elsewhere");
  PoolObjectControl& shot = Spawn("Bullet");
  // Moved away from the pool's parent so that the return has something to restore.
  shot.transform().SetParent(&elsewhere.transform());
  int actions = 0;
  shot.DoDespawnDelay(1.0f, [&] { ++actions; });

  engine.time().SetTimeScale(0.0f);
  Seconds(2.0);
  EXPECT_TRUE(shot.gameObject().activeSelf()) << "no game time passes while paused";
  engine.time().SetTimeScale(1.0f);
  // 0.9 s stays short of the 1 s delay and the next 0.2 s brings it to 1.1 s, so the return must
  // fall between the two checks.
  Seconds(0.9);
  EXPECT_TRUE(shot.gameObject().activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(shot.gameObject().activeSelf());
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(shot.transform().parent(), &root.transform()) << "back under its original parent";
  EXPECT_FALSE(shot.OnDespawn) << "the action is not kept";

  PoolObjectControl& again = Spawn("Bullet");
  again.Despawn();
  again.DoDespawn(nullptr);  // returning twice is harmless
  EXPECT_EQ(actions, 1) << "the next use does not run the old action";
  // If the second return had stored the instance again, this would be 2.
  EXPECT_EQ(Pool("Bullet").countDespawned(), 1);
}

TEST_F(ObjectPoolManagerTest, AnInstanceStillOutWhenItsPoolGoesIsDestroyedWithoutComplaint) {
  ObjectPoolManager::AddPoolObject("Bullet", &bullet, &root.transform(), 1);
  PoolObjectControl& shot = Spawn("Bullet");
  shot.DoDespawnDelay(1.0f);
  int actions = 0;
  log::ScopedCapture capture;
  ObjectPoolManager::Reset();  // the level's pools end with the bullet still flying
  // The object is only marked at this point; its memory remains until the frame run below, which
  // is why shot can still be used.
  ASSERT_TRUE(shot.gameObject().isDestroying());
  shot.DoDespawn([&] { ++actions; });  // its cannon, destroyed with the level, returns it
  EXPECT_FALSE(capture.Contains("has no pool"));
  // The action runs even though there is no pool left to return to.
  EXPECT_EQ(actions, 1);
  RunFrames(engine, clock, 1);
  EXPECT_EQ(root.transform().childCount(), 0);
}

TEST_F(ObjectPoolManagerTest, RemovingReleasesAnAddressedTemplateAndLogs) {
  engine.prefabs().Register("Fx/Spark", [](GameObject& r) { r.SetTag("Spark"); });
  log::ScopedCapture capture;
  ObjectPoolManager::RemovePoolObject("Nothing");
  EXPECT_TRUE(capture.Contains("RemovePoolObject: Nothing false"));

  ObjectPoolManager::AddPoolObject("Bullet", &bullet, &root.transform(), 2);
  ObjectPoolManager::AddPoolObject("Fx/Spark", &root.transform(), 2);
  ASSERT_TRUE(ObjectPoolManager::IsRegistered("Fx/Spark"));
  GameObject* spark = ObjectPoolManager::Spawn("Fx/Spark", {3.0f, 0.0f}, 0.0f);
  ASSERT_NE(spark, nullptr);
  EXPECT_EQ(spark->tag(), "Spark");
  // Two pools of 2 make 4: the spawned spark was one of the preallocated ones, and the loaded
  // template sits under its holder, not under root.
  EXPECT_EQ(root.transform().childCount(), 4);
  // Fetched before the removal, after which Pool would have nothing to dereference.
  GameObject* loaded = Pool("Fx/Spark").prefab();

  ObjectPoolManager::RemovePoolObject("Fx/Spark");
  ObjectPoolManager::RemovePoolObject("Bullet");
  EXPECT_TRUE(capture.Contains("RemovePoolObject: Fx/Spark | Release"));
  EXPECT_TRUE(capture.Contains("RemovePoolObject: Bullet | Not Release"));
  EXPECT_TRUE(loaded->isDestroying()) << "the loaded template is released";
  EXPECT_FALSE(bullet.isDestroying()) << "a scene template stays";
  EXPECT_FALSE(ObjectPoolManager::IsRegistered("Bullet"));
  RunFrames(engine, clock, 1);
  EXPECT_EQ(root.transform().childCount(), 0);
}

TEST_F(ObjectPoolManagerTest, ANameWhoseTemplateIsGoneCanBeRegisteredAgain) {
  {
    // This engine ends with the block and takes its scene and the template along, while the static
    // registry keeps the name.
    ManualClock oldClock;
    Engine old{oldClock};
    GameObject& oldBullet = old.scene().CreateGameObject("Bullet");
    // A scene template may be registered without a parent; only the form that loads by address
    // needs one.
    ObjectPoolManager::AddPoolObject("Bullet", &oldBullet, nullptr, 1);
    EXPECT_TRUE(ObjectPoolManager::IsRegistered("Bullet"));
  }
  EXPECT_FALSE(ObjectPoolManager::IsRegistered("Bullet")) << "its template went with its scene";
  ObjectPoolManager::AddPoolObject("Bullet", &bullet, &root.transform(), 1);
  EXPECT_EQ(Pool("Bullet").prefab(), &bullet);
  // A spawn shows that the replacement pool can really make instances, beyond just holding the new
  // template.
  EXPECT_NE(ObjectPoolManager::Spawn("Bullet", {}, 0.0f), nullptr);
}

}  // namespace
}  // namespace leapgrid
