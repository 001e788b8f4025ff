// Door: the level's exit, locked while any key is left.
//
// Locked, its body is not simulated (nothing can touch it) and it shows the
// locked image; unlocked, it is touchable and the first touch of the
// character wins the level. With no keys in the level it is open from the
// start.
#pragma once

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"

namespace leapgrid {

class Rigidbody2D;
class SpriteRenderer;

class Door : public Component {
 public:
  Handle<Rigidbody2D> rb;
  Handle<SpriteRenderer> sr;
  std::string unlockedSprite;
  std::string lockedSprite;
  // Played when the last key opens the door while the level runs, and when
  // the character goes through it.
  AudioClipPtr openSound;
  AudioClipPtr winSound;
  bool hasHit = false;

  // Locks the door while any key is left.
  void CheckKeyCount();
  void SetLock(bool isLocked);
  bool isLocked() const { return locked_; }

  void OnTriggerEnter2D(Collider2D& other) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  ListenerId keyListener_;
  bool locked_ = false;
};

}  // namespace leapgrid
