// What the UI manager needs of game control, which builds on the UI manager:
// the level source the start screen's buttons choose, the first-level check
// that unlocks the other sources, and the character's screen position the
// loading cover grows from. Game control implements it; the main scene plugs
// it in, and until then the null one stands in.
#pragma once

#include "level/tile_type.h"
#include "platform/base/vector.h"

namespace leapgrid {

class GameControlPort {
 public:
  virtual ~GameControlPort() = default;
  // The source of the levels the browser shows and starts.
  virtual void SetLevelType(LevelType levelType) = 0;
  // Makes the sources past the built-in levels usable once those were opened.
  virtual void CheckFirstLevel() = 0;
  // The character's place on the UI, relative to the canvas root.
  virtual Vector2 GetPlayerScreenPosition() const = 0;
};

// No game control: nothing to set or unlock; the cover grows from the middle.
class NullGameControl final : public GameControlPort {
 public:
  void SetLevelType(LevelType levelType) override { (void)levelType; }
  void CheckFirstLevel() override {}
  Vector2 GetPlayerScreenPosition() const override { return Vector2(); }
  static NullGameControl& Shared() {
    static NullGameControl none;
    return none;
  }
};

}  // namespace leapgrid
