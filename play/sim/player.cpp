// The character's creation, start, death, portals, gravity and roles.
#include "play/sim/player.h"

#include <fmt/format.h>

#include "platform/base/log.h"
#include "platform/core/animator.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "play/sim/sim_host.h"
#include "play/sim/map_generator.h"

namespace leapgrid {
namespace {

// The effect templates' one-shot state.
constexpr const char* kEffectState = "Play";
// Effects outlive the character that made them by this long.
constexpr float kEffectLinger = 3.0f;

}  // namespace

void Player::Awake() {
  SimHost* control = SimHost::Current();
  // A decorative runner is not the level's character.
  if (control != nullptr && !isNPC) control->SetPlayer(this);

  rb = GetComponent<Rigidbody2D>();
  spriteRenderer = GetComponent<SpriteRenderer>();
  // The sprites must be loaded before OnRoleChange below looks up the current role.
  if (playerSpriteDic.empty()) LoadPlayerSprites(engine().resources());

  // The callback holds a raw `this`, so the returned id is kept for OnDestroy to remove it;
  // otherwise a later role change would call into a destroyed character.
  roleListener_ = changeRoleEvent.Add([this] { OnRoleChange(); });
  // The event reports later changes only, so the current role is applied once by hand.
  OnRoleChange();

  if (control != nullptr && control->isPlayRecored && MapGenerator::Instance != nullptr) {
    // In a replay the recorded ticks come from the level now built, so `mapData` must be set
    // before the character awakes.
    mapRecord = MapGenerator::Instance->mapData->mapRecord;
    tickCount = static_cast<int32_t>(mapRecord->tick.size());
  }
  if (rb) {
    rb->SetPosition(transform().position().xy());
    // The level's character stays out of the physics until StartMove; a decorative runner is
    // simulated at once.
    rb->SetSimulated(isNPC);
  }
}

void Player::Start() {
  // A birth point given any turn starts the character facing left.
  if (transform().localRotation() != 0.0f) {
    // The turn serves only as a sign and is cleared, so a birth point at 90 or 180 degrees gives
    // the same upright character facing left.
    transform().SetLocalRotation(0.0f);
    isFlip = true;
    if (SpriteRenderer* sprite = spriteRenderer.Get()) sprite->SetFlipX(true);
  }
  if (isNPC) {
    isStartMove = true;
  } else if (isPaint) {
    // A painted character stands still: its updates and physics are off, and no effects are
    // created for it.
    SetEnabled(false);
    if (rb) rb->SetSimulated(false);
  } else {
    const Vector3 here = transform().position();
    Scene& world = scene();
    // The effects are created once here and replayed by PlayEffect. An empty template leaves its
    // handle empty, which PlayEffect and OnDestroy skip.
    if (!startEffectPrefab.empty()) startEffect = world.Instantiate(startEffectPrefab, here, 0.0f);
    if (!twiceJumpEffectPrefab.empty()) twiceJumpEffect = world.Instantiate(twiceJumpEffectPrefab, here, 0.0f);
    if (!dieEffectPrefab.empty()) dieEffect = world.Instantiate(dieEffectPrefab, here, 0.0f);
  }
  if (rb) rb->SetPosition(transform().position().xy());
}

void Player::OnDestroy() {
  changeRoleEvent.Remove(roleListener_);
  for (ObjectHandle* effect : {&startEffect, &twiceJumpEffect, &dieEffect}) {
    // The effects are objects of their own, so they are destroyed here too, but three seconds
    // later, which leaves a running one time to finish.
    if (GameObject* object = effect->Get()) object->scene().Destroy(object, kEffectLinger);
  }
}

void Player::StartMove() {
  isStartMove = true;
  PlayEffect(startEffect, isFlip ? 180.0f : 0.0f);
  // Counting starts again from 0 at the moment the body begins to be simulated, not when the
  // character was created.
  tick = 0;
  if (rb) {
    rb->SetSimulated(true);
    rb->SetPosition(transform().position().xy());
    rb->SetVelocity(Vector2::zero());
  }
}

void Player::PortalTo(Vector2 target) {
  // Only notes the request; the position does not change here. A second call before the request is
  // handled replaces the target.
  portalTarget = target;
  isPortal = true;
}

void Player::FlipGravity(bool flipped) {
  isFlipGravity = flipped;
  // Speed, pause and jump state from the old gravity direction are dropped so that they do not
  // carry over into the new one.
  pausedVelocity = Vector2::zero();
  pauseTime = 0.0f;
  jumpFlag = 0;
  Vector3 scale = transform().localScale();
  // The scale is assigned, not negated, so repeating a call with the same value does not turn the
  // character back.
  scale.y = GravityFlag();
  transform().SetLocalScale(scale);
}

void Player::Die() {
  // Makes death happen once: touching two hazards in the same step must not report it to the
  // control twice.
  if (!isAlive) return;
  PlaySound(dieSound);
  isAlive = false;
  gameObject().SetActive(false);
  PlayEffect(dieEffect, 0.0f);
  // A decorative runner's death ends here and does not restart the level.
  if (isNPC) return;
  if (SimHost* control = SimHost::Current()) {
    control->DieInLevel();
    // Set before GameRestart, so the restart already sees the level as ended.
    control->isGameEnd = true;
    control->GameRestart();
  }
}

void Player::OnRoleChange() {
  const SimHost* host = SimHost::Current();
  // Without a host, role 0 is used.
  const int32_t id = host ? host->RoleId() : 0;
  const auto it = playerSpriteDic.find(id);
  if (it == playerSpriteDic.end()) {
    // Roles and the sprite asset disagree: keep the look there is.
    log::Error(fmt::format("Player role {} has no sprites", id));
    return;
  }
  playerSprite = it->second;
}

void Player::ChangeSpriteId(int32_t id) {
  // Saving comes first because OnRoleChange reads the id back from the host. Without a host the id
  // is lost and role 0 is applied.
  if (SimHost* host = SimHost::Current()) host->SaveRoleId(id);
  OnRoleChange();
}

void Player::ChangeNextSprite() {
  const SimHost* host = SimHost::Current();
  const int32_t next = (host ? host->RoleId() : 0) + 1;
  // The first id not found wraps to 0, so role ids must run from 0 without gaps: with ids 0 to 5,
  // role 5 is followed by 0.
  ChangeSpriteId(playerSpriteDic.contains(next) ? next : 0);
}

void Player::LoadPlayerSprites(const Resources& resources) {
  const std::shared_ptr<PlayerSpriteSO> asset = resources.Load<PlayerSpriteSO>(PlayerSpriteSO::kResourceName);
  if (!asset) {
    log::Error("PlayerSpriteSO is missing");
    // The map stays as it was; if it is empty, the next Awake that finds it so tries again.
    return;
  }
  for (const PlayerSprite& sprite : asset->data) playerSpriteDic[sprite.id] = sprite;
}

void Player::PlayEffect(const ObjectHandle& effect, float rotation) const {
  GameObject* object = effect.Get();
  if (object == nullptr) return;
  // The effect was created at the starting point, so it is moved to the character each time it
  // plays.
  object->transform().SetPosition(transform().position());
  object->transform().SetRotation(rotation);
  if (Animator* animator = object->GetComponent<Animator>()) animator->Play(kEffectState);
}

void Player::PlaySound(const AudioClipPtr& clip) const {
  if (SimHost* host = SimHost::Current()) host->PlaySound(clip);
}

}  // namespace leapgrid
