/*
 * Keeps a shared list of enabled stop grounds, so that one Flip call can turn them all, and tells
 * the character which one it touches. OnEnable and OnDisable maintain the list; the trigger
 * callbacks write this object's handle and position into the Player.
 */
#include "play/sim/stop_ground.h"

#include <algorithm>

#include "play/sim/character_contact.h"
#include "play/sim/player.h"

namespace leapgrid {
namespace {
constexpr ContactRule kRule{CharacterPart::Any, true};
}  // namespace

void StopGround::Flip(bool flip) {
  for (const Handle<StopGround>& entry : stopGrounds) {
    if (StopGround* stopGround = entry.Get()) {
      stopGround->isFlip = flip;
      stopGround->ApplyScale();
    }
  }
}

void StopGround::OnEnable() {
  stopGrounds.push_back(this);
  // A block enabled again takes the scale of its own isFlip, which Flip last set while it was
  // listed.
  ApplyScale();
}

void StopGround::OnDisable() {
  const Handle<StopGround> self(this);
  std::erase(stopGrounds, self);
  // Entries of stop grounds freed without being disabled cannot be named any more.
  std::erase_if(stopGrounds, [](const Handle<StopGround>& h) { return !h; });
}

void StopGround::Start() { transform().SetLocalRotation(0.0f); }

void StopGround::ApplyScale() {
  Vector3 scale = transform().localScale();
  scale.y = isFlip ? -1.0f : 1.0f;
  transform().SetLocalScale(scale);
}

void StopGround::OnTriggerEnter2D(Collider2D& other) {
  Player* player = CharacterContact(other, kRule);
  if (player == nullptr) return;
  player->stopGround = gameObject().handle();
  player->stopPosition = transform().position();
}

void StopGround::OnTriggerExit2D(Collider2D& other) {
  Player* player = CharacterContact(other, kRule);
  if (player == nullptr) return;
  // When the character passes between neighbouring blocks, the new one may be entered before the
  // old one is left; the late exit must not clear the new hold.
  if (player->stopGround.Get() == &gameObject()) player->stopGround.Reset();
}

}  // namespace leapgrid
