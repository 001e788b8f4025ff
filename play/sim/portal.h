// Portal: one of a level's two portals. The character's body entering one
// is sent to the other; the other is marked as the exit until the character
// leaves it, so the character does not bounce straight back.
//
// The two portals show different images, the same ones at every build of the
// level (in the editor, in play and after each restart): the portal that comes
// first in grid order (rows from the bottom, each from the left) shows image 0,
// the other image 1. When a portal appears or goes away the others look again.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"

namespace leapgrid {

class SpriteRenderer;

class Portal : public Component {
 public:
  static constexpr const char* kPortalTag = "Portal";

  Handle<Portal> targetPortal;
  bool isEnter = false;
  bool isExit = false;
  std::array<std::string, 2> sprites;
  Handle<SpriteRenderer> spriteRenderer;
  // Played when the character is sent through.
  AudioClipPtr sound;

  // The image the portal last took: how many live portals come before it.
  int32_t portalIndex = 0;
  static inline Event<> onChangeSrpite;

  void ChangeSprite();

  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  ListenerId spriteListener_;
  bool gone_ = false;  // being destroyed: no longer counted by the others
};

}  // namespace leapgrid
