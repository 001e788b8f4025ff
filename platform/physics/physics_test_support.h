// Test helpers: an engine on a manual clock stepped one fixed step per frame,
// object builders, and a component that writes the contact hooks it hears.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"

namespace leapgrid::testing {

using ContactLines = std::vector<std::string>;

// Writes "Self+Other" on enter and "Self-Other" on exit; trigger hooks as
// "Self+Other", solid ones as "Self*Other" / "Self/Other".
class ContactLog : public Component {
 public:
  explicit ContactLog(ContactLines* lines) : lines_(lines) {}

  void OnTriggerEnter2D(Collider2D& other) override { Note("+", other.name()); }
  void OnTriggerExit2D(Collider2D& other) override { Note("-", other.name()); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    Note("*", c.collider->name());
    lastCollision = c;
  }
  void OnCollisionExit2D(const Collision2D& c) override { Note("/", c.collider->name()); }

  Collision2D lastCollision;

 private:
  void Note(const char* what, const std::string& other) { lines_->push_back(name() + what + other); }
  ContactLines* lines_;
};

class PhysicsScene : public ::testing::Test {
 protected:
  void Steps(int count) { RunFrames(engine, clock, count, kFixedStep); }

  // A static box collider (no body), or a box with a body.
  GameObject& Box(const std::string& name, Vector2 at, Vector2 size = {1, 1}, bool trigger = false) {
    GameObject& o = scene.CreateGameObject(name);
    o.transform().SetPosition(at);
    o.AddComponent<BoxCollider2D>(size).SetIsTrigger(trigger);
    return o;
  }
  GameObject& Body(const std::string& name, Vector2 at, RigidbodyType2D type = RigidbodyType2D::Dynamic,
                   Vector2 size = {1, 1}) {
    GameObject& o = scene.CreateGameObject(name);
    o.transform().SetPosition(at);
    o.AddComponent<Rigidbody2D>(type);
    o.AddComponent<BoxCollider2D>(size);
    return o;
  }
  ContactLog& Listen(GameObject& o) { return o.AddComponent<ContactLog>(&lines); }

  ManualClock clock;
  Engine engine{clock};
  Scene& scene = engine.scene();
  PhysicsWorld& world = PhysicsWorld::Of(scene);
  ContactLines lines;
};

}  // namespace leapgrid::testing
