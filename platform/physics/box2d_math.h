// Conversions between the engine's values and Box2D's.
#pragma once

#include <box2d/b2_math.h>

#include "platform/base/vector.h"
#include "platform/core/transform.h"

namespace leapgrid::physics_detail {

inline constexpr float kDegreesToRadians = 0.017453292519943295f;
inline constexpr float kRadiansToDegrees = 57.29577951308232f;

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

// Degrees in [0, 360) from an unbounded Box2D angle.
inline float AngleToDegrees(float radians) { return NormalizeDegrees(radians * kRadiansToDegrees); }

}  // namespace leapgrid::physics_detail
