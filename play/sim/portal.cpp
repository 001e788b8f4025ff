/*
 * Links a portal to the first other one found at start, picks its image from its place in the
 * level and sends the character across. Start adds ChangeSprite to the shared event, and OnDestroy
 * fires that event so the remaining portals recount. A trip sets isEnter here and isExit on the
 * target.
 */
#include "play/sim/portal.h"

#include "platform/core/scene.h"
#include "platform/render/sprite_renderer.h"
#include "play/sim/character_contact.h"
#include "play/sim/player.h"
#include "play/sim/sim_host.h"

namespace leapgrid {

void Portal::Start() {
  for (GameObject* object : scene().FindGameObjectsWithTag(kPortalTag)) {
    if (object == &gameObject()) continue;
    if (Portal* other = object->GetComponent<Portal>()) {
      targetPortal = other;
      break;
    }
  }
  spriteRenderer = GetComponent<SpriteRenderer>();
  ChangeSprite();
  spriteListener_ = onChangeSrpite.Add([this] { ChangeSprite(); });
}

void Portal::OnDestroy() {
  // Set before the event fires, so the recounts it triggers leave this portal out.
  gone_ = true;
  onChangeSrpite.Remove(spriteListener_);
  onChangeSrpite.Invoke();
}

void Portal::ChangeSprite() {
  // A counter shared by every portal would hand the images out by the order
  // portals start and go, which swapped them at every rebuild of the level.
  const Vector3 at = transform().position();
  portalIndex = 0;
  for (GameObject* object : scene().FindGameObjectsWithTag(kPortalTag)) {
    const Portal* other = object->GetComponent<Portal>();
    if (object == &gameObject() || other == nullptr || other->gone_) continue;
    const Vector3 there = object->transform().position();
    // With portals at (2.5, 1.5) and (7.5, 1.5), the left one counts 0 and the right one counts 1.
    if (there.y < at.y || (there.y == at.y && there.x < at.x)) ++portalIndex;
  }
  if (SpriteRenderer* sprite = spriteRenderer.Get()) sprite->SetSprite(sprites[static_cast<size_t>(portalIndex % 2)]);
}

void Portal::OnTriggerEnter2D(Collider2D& other) {
  if (isEnter || isExit) return;
  Portal* target = targetPortal.Get();
  if (target == nullptr) return;
  Player* player = CharacterContact(other, {CharacterPart::Body, true});
  if (player == nullptr) return;
  target->isExit = true;
  isEnter = true;
  player->PortalTo(target->transform().position().xy());
  if (SimHost* host = SimHost::Current()) host->PlaySound(sound);
}

void Portal::OnTriggerExit2D(Collider2D& other) {
  // Leaving the portal that did the sending changes nothing, as its isExit is false; its isEnter
  // lasts until the target is left.
  if (!isExit || CharacterContact(other, {CharacterPart::Any, true}) == nullptr) return;
  isExit = false;
  if (Portal* target = targetPortal.Get()) target->isEnter = false;
}

}  // namespace leapgrid
