/*
 * Keeps a scene's tweens in one list and steps them once per update. The two `To` overloads build
 * a tween from a pair of closures, one reading the start value and one writing the blended value;
 * the transform methods add a link to the object. Killed tweens stay listed until `Update` drops
 * them after its pass, or `KillAll` empties the list between passes, so callbacks can add and kill
 * tweens during the walk.
 */
#include "platform/core/tween_manager.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace leapgrid {
namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, t); }

}  // namespace

TweenManager::~TweenManager() { KillAll(); }

TweenRef TweenManager::Add(TweenRef tween) {
  tweens_.push_back(tween);
  return tween;
}

TweenRef TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                          float duration) {
  // The start value sits in shared storage because the first closure fills it and the second reads
  // it. From 1 up the setter gets `end` itself, not a sum that might round off.
  auto start = std::make_shared<float>();
  return Add(TweenRef(new Tween(
      duration, [getter = std::move(getter), start] { *start = getter(); },
      [setter = std::move(setter), start, end](float t) { setter(t >= 1.0f ? end : Lerp(*start, end, t)); })));
}

TweenRef TweenManager::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                          float duration) {
  auto start = std::make_shared<Vector3>();
  return Add(TweenRef(new Tween(
      duration, [getter = std::move(getter), start] { *start = getter(); },
      [setter = std::move(setter), start, end](float t) { setter(t >= 1.0f ? end : Lerp(*start, end, t)); })));
}

TweenRef TweenManager::Scale(Transform& transform, Vector3 end, float duration) {
  Transform* t = &transform;
  TweenRef tween = To([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, end, duration);
  // The closures hold a bare pointer to the transform, so the link is what ends the tween when the
  // object goes.
  tween->SetLink(&transform.gameObject());
  return tween;
}

TweenRef TweenManager::Move(Transform& transform, Vector3 end, float duration) {
  Transform* t = &transform;
  TweenRef tween = To([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, end, duration);
  tween->SetLink(&transform.gameObject());
  return tween;
}

TweenRef TweenManager::LocalMove(Transform& transform, Vector3 end, float duration) {
  Transform* t = &transform;
  TweenRef tween =
      To([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, end, duration);
  tween->SetLink(&transform.gameObject());
  return tween;
}

int TweenManager::Kill(GameObject& target, bool complete) {
  int killed = 0;
  ObjectHandle key(&target);
  // The size is read afresh on each pass, since a completion can grow the list.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    TweenRef tween = tweens_[i];  // a completion may add tweens
    if (tween->IsActive() && tween->linked_ && tween->link_ == key) {
      tween->Kill(complete);
      ++killed;
    }
  }
  return killed;
}

void TweenManager::KillAll() {
  // Sets the flag directly, so no completion callback runs. During an update the list is left
  // whole, as `Update` is still indexing it.
  for (const TweenRef& tween : tweens_) tween->killed_ = true;
  if (updating_ == 0) tweens_.clear();
}

size_t TweenManager::count() const {
  return static_cast<size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const TweenRef& t) { return t->IsActive(); }));
}

void TweenManager::Update(const Time& time) {
  ++updating_;
  float scaled = time.deltaTime();
  float unscaled = time.unscaledDeltaTime();
  // Tweens made during this update first advance on the next one.
  size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    // This refers to the tween, not to its slot, so a callback that makes the vector reallocate
    // does not disturb it.
    Tween& tween = *tweens_[i];
    tween.Advance(tween.unscaled_ ? unscaled : scaled);
  }
  --updating_;
  std::erase_if(tweens_, [](const TweenRef& t) { return !t->IsActive(); });
}

}  // namespace leapgrid
