// AnimatorAsync: keeps the animations of like objects (the saws of a level,
// say) in step while the level editor shows them, and lets a group make one
// sound per cycle instead of one per object.
//
// Objects with the same `id` form a group; the first shown leads, the others
// are members. In the editor (paint mode) members wait (speed 0) until the
// leader's animation event AnimAsync jumps them to its state and time; in
// play every object animates on its own. The animation event PlaySound plays
// `sound` on the leader only, while a level runs, a replay plays or the
// editor shows. The groups live for the whole run.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace leapgrid {

class Animator;

class AnimatorAsync : public Component {
 public:
  std::string id;
  Handle<Animator> animator;
  AudioClipPtr sound;

  static inline std::map<std::string, Handle<AnimatorAsync>> leaders;
  static inline std::map<std::string, std::vector<Handle<AnimatorAsync>>> members;

  // Animation events of the group's animation.
  void AnimAsync();
  void PlaySound();

  bool isLeader() const;
  // Forgets every group (tests, a new scene).
  static void ResetGroups();

  void OnAnimationEvent(const AnimationEvent& event) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace leapgrid
