// The character's sprite: image by state, tint after the double jump and
// mirroring by facing. Visuals only; nothing here touches the simulation.
#include "platform/render/sprite_renderer.h"
#include "play/sim/player.h"

namespace leapgrid {

void Player::Update() {
  SpriteRenderer* sprite = spriteRenderer.Get();
  if (sprite == nullptr) return;
  sprite->SetFlipX(isFlip);
  sprite->SetColor(jumpFlag < 2 ? Color::white() : doubleJumpColor);
  switch (state) {
    case PlayerState::Climb:
      sprite->SetSprite(playerSprite.climbSprite);
      break;
    case PlayerState::Jump:
      sprite->SetSprite(velocity.y * GravityFlag() < 0.0f ? playerSprite.fallSprite : playerSprite.jumpSprite);
      break;
    case PlayerState::OnGround:
      sprite->SetSprite(playerSprite.onGroundSprite);
      break;
  }
}

}  // namespace leapgrid
