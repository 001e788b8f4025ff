// SimHost: whoever runs a level, as the character and the devices see it.
//
// The simulation reads a little shared state from its host (is a level
// running, is the editor showing, is a record replaying) and reports what
// happens in it (a jump, a death, reaching the exit, a camera shake, a sound
// to play). In the game the host is game control, which turns those reports
// into lives, coins, panels and sounds; headless (the level runner, the tools,
// the level server's upload check) the host only watches. The simulation
// never reaches past this interface, so it builds without UI or audio.
//
// A host publishes itself when it wakes (PublishHost) and is reached through
// SimHost::Current(); with no host the objects of a level stay inert.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "level/tile_type.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/transform.h"

namespace leapgrid {

class GameObject;
class MapData;
class Player;

class SimHost : public Component {
 public:
  // The host of the running scene, or null.
  static SimHost* Current() { return current_; }

  // The character of the level now built; set by the character (SetPlayer).
  Handle<Player> player;
  // No level is running; hazards and devices ignore the character while set.
  bool isGameEnd = true;
  // The editor is showing: a character created now is inert.
  bool isPaint = false;
  // Replay mode: the level's stored record plays itself.
  bool isPlayRecored = false;
  // Parent of pooled objects (bullets).
  Handle<Transform> poolObjectRoot;

  // Called by the character when it is created.
  void SetPlayer(Player* newPlayer);
  // A tap before the run starts: the character jumps as soon as it starts.
  void SetPlayerJump();
  // Flips the character's gravity and every stop ground.
  void FlipGravity(bool isFlip);

  // The jump input: queues a jump on the character unless a record replays.
  virtual void Jump();
  // The character died: death bookkeeping, then what follows a death.
  virtual void DieInLevel() = 0;
  virtual void GameRestart() = 0;
  // The character reached the exit.
  virtual void Win() = 0;
  // A hazard hit: the level camera shakes.
  virtual void ShakeCamera() {}
  // A sound of the level.
  virtual void PlaySound(const AudioClipPtr& clip) { (void)clip; }
  // `object`, being built from its template, animates like the other objects
  // of `group` (the saws, each cannon kind): the game keeps the group's
  // animations in step while the editor shows them and lets the group make
  // one `sound` per cycle (the animation's "PlaySound" event) instead of one
  // per object. Nothing of it may touch the simulation; headless nothing is
  // added.
  virtual void JoinAnimationGroup(GameObject& object, std::string_view group, const AudioClipPtr& sound) {
    (void)object, (void)group, (void)sound;
  }
  // A jump of a replayed record was performed (the replay's jump hint).
  virtual void OnReplayJump() {}
  // A notice for the player, by its untranslated text.
  virtual void ShowTip(std::string_view text) { (void)text; }
  // The level at `index` of a list the host keeps (server lists, own
  // levels), or null; the built-in and single-level sources are the map
  // generator's own.
  virtual std::shared_ptr<MapData> ListedLevel(LevelType type, int32_t index) const;
  // The character's role id, and saving a new choice of it.
  virtual int32_t RoleId() const { return 0; }
  virtual void SaveRoleId(int32_t id) { (void)id; }

 protected:
  // Called from the derived host's Awake and OnDestroy.
  void PublishHost() { current_ = this; }
  void WithdrawHost() {
    if (current_ == this) current_ = nullptr;
  }

 private:
  static inline SimHost* current_ = nullptr;
};

}  // namespace leapgrid
