// The contact guard every trap and device uses: does this contact count as a
// touch of the character?
//
// It counts when game control exists, no level has ended, (for devices that
// ignore the editor) the editor is not showing, the other collider has a body,
// game control has a character, and that body is the character's. The
// character has a trigger collider (its hurt box) and a solid one (its body);
// a device may listen to either or both.
#pragma once

namespace leapgrid {

class Collider2D;
class Player;

enum class CharacterPart {
  Any,      // either collider
  HurtBox,  // the trigger collider only
  Body,     // the solid collider only
};

struct ContactRule {
  CharacterPart part = CharacterPart::Any;
  // Ignore contacts while the editor shows (game control's isPaint).
  bool notInEditor = false;
};

// The character when `other` is one of its colliders that `rule` accepts,
// else null.
Player* CharacterContact(const Collider2D& other, ContactRule rule);

}  // namespace leapgrid
