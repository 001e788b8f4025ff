// Portal: one of a level's two portals. The character's body entering one
// is sent to the other; the other is marked as the exit until the character
// leaves it, so the character does not bounce straight back.
//
// The two portals show different images: a shared counter hands out image 0
// and 1 in turn whenever a portal appears or one goes away.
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

  static inline int32_t portalIndex = 0;
  static inline Event<> onChangeSrpite;

  void ChangeSprite();

  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  ListenerId spriteListener_;
};

}  // namespace leapgrid
