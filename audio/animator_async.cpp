/*
 * Keeps two static maps, the leader of each id and its other objects, up to date as objects are
 * enabled and disabled, and answers animation events by that standing. A leader is never in its
 * own member list, so promoting a member also takes it out. The maps hold handles that can outlive
 * their objects, so each is resolved before use.
 */
#include "audio/animator_async.h"

#include <algorithm>
#include <string>

#include "audio/sound_manager.h"
#include "platform/core/animator.h"
#include "platform/core/game_object.h"
#include "play/sim/sim_host.h"

namespace leapgrid {

namespace {

bool IsPaint() {
  // Without a current host this is false, so objects behave as in play.
  const SimHost* host = SimHost::Current();
  return host && host->isPaint;
}

}  // namespace

void AnimatorAsync::Awake() { animator = GetComponent<Animator>(); }

bool AnimatorAsync::isLeader() const {
  auto it = leaders.find(id);
  return it != leaders.end() && it->second.Get() == this;
}

void AnimatorAsync::ResetGroups() {
  leaders.clear();
  members.clear();
}

void AnimatorAsync::OnEnable() {
  Animator* own = animator.Get();
  if (!own) return;
  Handle<AnimatorAsync>& leader = leaders[id];
  // A leader that is gone counts as none, so the newcomer takes over even if the id still has
  // members.
  if (!leader.Get()) {
    leader = this;
    own->SetSpeed(1.0f);
  } else {
    members[id].push_back(this);
    own->SetSpeed(0.0f);
  }
  // Outside paint mode this overrides the 0 just given to a member.
  if (!IsPaint()) own->SetSpeed(1.0f);
}

void AnimatorAsync::OnDisable() {
  std::vector<Handle<AnimatorAsync>>& group = members[id];
  if (!isLeader()) {
    group.erase(std::remove_if(group.begin(), group.end(),
                               [this](const Handle<AnimatorAsync>& m) { return !m.Get() || m.Get() == this; }),
                group.end());
    return;
  }
  // Members that are gone cannot lead.
  group.erase(std::remove_if(group.begin(), group.end(), [](const Handle<AnimatorAsync>& m) { return !m.Get(); }),
              group.end());
  if (group.empty()) {
    leaders.erase(id);
    return;
  }
  // With leader A and members B and C, disabling A makes B the leader and leaves only C in the
  // list.
  leaders[id] = group.front();
  group.erase(group.begin());
}

void AnimatorAsync::AnimAsync() {
  if (!IsPaint() || !isLeader() || !isActiveAndEnabled()) return;
  Animator* own = animator.Get();
  auto group = members.find(id);
  if (!own || group == members.end() || group->second.empty()) return;
  const Animator::StateInfo state = own->GetCurrentStateInfo();
  const std::string stateName(state.name);
  for (const Handle<AnimatorAsync>& handle : group->second) {
    AnimatorAsync* member = handle.Get();
    Animator* theirs = member ? member->animator.Get() : nullptr;
    if (!theirs || !member->isActiveAndEnabled()) continue;
    theirs->SetSpeed(1.0f);
    theirs->Play(stateName, state.normalizedTime);
  }
}

void AnimatorAsync::PlaySound() {
  if (!isLeader()) return;
  const SimHost* host = SimHost::Current();
  if (!host) return;
  // Silent only when the game has ended and neither a replay nor paint mode is on.
  if (!host->isGameEnd || host->isPlayRecored || host->isPaint) {
    if (SoundManager* manager = SoundManager::Instance) manager->SetAndPlaySound(sound, Vector3());
  }
}

void AnimatorAsync::OnAnimationEvent(const AnimationEvent& event) {
  if (event.functionName == "AnimAsync") {
    AnimAsync();
  } else if (event.functionName == "PlaySound") {
    PlaySound();
  }
}

}  // namespace leapgrid
