#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/physics/physics_test_support.h"

namespace leapgrid {
namespace {

using ::testing::ElementsAre;
using testing::ContactLines;
using testing::ContactLog;

class Contacts : public testing::PhysicsScene {};

TEST_F(Contacts, EventsFollowCreationOrderAndEndWhenAnObjectGoes) {
  GameObject& runner = Body("R", {0, 0});
  runner.GetComponent<Rigidbody2D>()->SetGravityScale(0);
  Listen(runner);
  // Box2D lists contacts newest first; the hooks must not care.
  GameObject* t[3];
  for (int i = 0; i < 3; ++i) {
    t[i] = &Box("T" + std::to_string(i + 1), {0.3f * static_cast<float>(i) - 0.3f, 0}, {1, 1}, true);
    Listen(*t[i]);
  }
  Steps(1);
  EXPECT_THAT(lines, ElementsAre("R+T1", "T1+R", "R+T2", "T2+R", "R+T3", "T3+R"));

  lines.clear();
  Steps(3);
  EXPECT_TRUE(lines.empty()) << "staying inside raises nothing";

  t[1]->SetActive(false);  // exits at once; the inactive object hears nothing
  EXPECT_THAT(lines, ElementsAre("R-T2"));

  lines.clear();
  scene.Destroy(t[2]);
  EXPECT_TRUE(lines.empty());
  Steps(1);  // destruction happens at the end of the frame
  EXPECT_THAT(lines, ElementsAre("R-T3"));

  lines.clear();
  runner.SetActive(false);
  EXPECT_THAT(lines, ElementsAre("T1-R"));
  EXPECT_EQ(world.contacts().pairCount(), 0);
}

TEST_F(Contacts, TriggersAndSolidsRaiseTheirOwnHooks) {
  GameObject& ground = Box("G", {0, -2}, {10, 1});
  GameObject& sensor = Box("S", {0, 0.5f}, {4, 1}, true);
  GameObject& box = Body("B", {0, 1});
  ContactLog& onGround = Listen(ground);
  Listen(sensor);
  ContactLog& onBox = Listen(box);

  Steps(60);  // falls through the sensor onto the ground and rests there
  EXPECT_THAT(lines, ElementsAre("S+B", "B+S", "S-B", "B-S", "G*B", "B*G"));

  // Each side is told the normal from the other collider towards itself.
  ASSERT_EQ(onBox.lastCollision.contactCount, 2);
  EXPECT_NEAR(onBox.lastCollision.contacts[0].normal.y, 1.0f, 1e-5f);
  EXPECT_NEAR(onGround.lastCollision.contacts[0].normal.y, -1.0f, 1e-5f);
  EXPECT_EQ(onBox.lastCollision.gameObject, &ground);
  EXPECT_EQ(onBox.lastCollision.otherRigidbody, box.GetComponent<Rigidbody2D>());
  EXPECT_EQ(onBox.lastCollision.rigidbody, nullptr);
  EXPECT_NEAR(onBox.lastCollision.contacts[0].point.y, -1.5f, 0.05f);
  EXPECT_EQ(world.contacts().TouchCount(*ground.GetComponent<Collider2D>(), *box.GetComponent<Collider2D>()), 1);

  // Turning the box into a trigger ends the solid contact and starts a trigger one.
  lines.clear();
  box.GetComponent<Rigidbody2D>()->SetGravityScale(0);
  box.GetComponent<Rigidbody2D>()->SetVelocity({});
  box.GetComponent<Collider2D>()->SetIsTrigger(true);
  Steps(1);
  EXPECT_THAT(lines, ElementsAre("G/B", "B/G", "G+B", "B+G"));
}

TEST_F(Contacts, AChildsColliderAlsoReportsToItsBodysObject) {
  GameObject& player = scene.CreateGameObject("P");
  player.AddComponent<Rigidbody2D>().SetGravityScale(0);
  GameObject& hurtBox = scene.CreateGameObject("H", &player.transform());
  hurtBox.AddComponent<BoxCollider2D>().SetIsTrigger(true);
  // A disabled component still hears contacts (it may enable itself in response).
  Listen(player).SetEnabled(false);
  Listen(hurtBox);
  Listen(Box("K", {0, 0}, {1, 1}, true));
  Steps(1);
  EXPECT_THAT(lines, ElementsAre("H+K", "P+K", "K+H"));
}

// Creates a collider and switches another off from inside a hook.
class Meddler : public Component {
 public:
  Meddler(ContactLines* lines, GameObject* victim) : lines_(lines), victim_(victim) {}
  void OnTriggerEnter2D(Collider2D& other) override {
    if (other.name() != "A") return;
    victim_->SetActive(false);
    GameObject& c = scene().CreateGameObject("C");
    c.AddComponent<BoxCollider2D>().SetIsTrigger(true);
    c.AddComponent<ContactLog>(lines_);
    RaycastHit2D hits[4];
    seenDuringDispatch = PhysicsWorld::Of(scene()).Raycast({-3, 0}, {1, 0}, 6, hits);
  }
  int seenDuringDispatch = -1;

 private:
  ContactLines* lines_;
  GameObject* victim_;
};

TEST_F(Contacts, WorldChangesFromHooksWaitUntilTheStepsEventsAreOut) {
  GameObject& runner = Body("R", {0, 0});
  runner.GetComponent<Rigidbody2D>()->SetGravityScale(0);
  Listen(runner);
  GameObject& a = Box("A", {0, 0}, {1, 1}, true);
  GameObject& b = Box("B", {0, 0}, {1, 1}, true);
  Listen(a);
  Listen(b);
  Meddler& meddler = runner.AddComponent<Meddler>(&lines, &b);

  Steps(1);
  // B went before its enter was heard: no enter, and so no exit either.
  EXPECT_THAT(lines, ElementsAre("R+A", "A+R"));
  // The ray saw the world as it was stepped: R and A (B and C are not built in it).
  EXPECT_EQ(meddler.seenDuringDispatch, 2);
  RaycastHit2D hits[4];
  EXPECT_EQ(world.Raycast({-3, 0}, {1, 0}, 6, hits), 3) << "R, A and the new C";

  lines.clear();
  Steps(1);
  EXPECT_THAT(lines, ElementsAre("R+C", "C+R"));
}

TEST_F(Contacts, AFreshWorldKeepsWhatStillTouchesQuiet) {
  GameObject& runner = Body("R", {0, 0});
  runner.GetComponent<Rigidbody2D>()->SetGravityScale(0);
  Listen(runner);
  Listen(Box("T", {0, 0}, {1, 1}, true));
  Steps(1);
  lines.clear();
  world.Recreate();
  Steps(2);
  EXPECT_TRUE(lines.empty());
  runner.GetComponent<Rigidbody2D>()->SetPosition({5, 0});
  Steps(1);
  EXPECT_THAT(lines, ElementsAre("R-T", "T-R"));
}

}  // namespace
}  // namespace leapgrid
