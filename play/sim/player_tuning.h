// The character's tuning for a 16 by 16 grid of one-unit cells, set on its
// object template (tile_templates.cpp). Speeds are in world units (cells) per
// second, sizes in units, times in seconds.
//
// How the numbers were chosen (world gravity 9.81 down, fixed step 0.02 s):
// the character applies its own extra gravity of gravity x 5 (jump and fall
// multipliers), 49.05 units/s^2, and its body's gravity scale is 0 so that
// Box2D adds none of its own (flipped gravity would otherwise fight it). A
// jump of kJumpSpeed then rises 1.24 units in 11 steps as integrated step by
// step: a ground jump clears one tile with a quarter tile to spare; a second
// jump at the top adds as much again, about 2.5 tiles in all. A ground jump
// lasts 0.44 s, in which the character runs about 2 tiles: a single spike is
// cleared by a jump begun within a window of nine steps (0.18 s). Sliding
// down a wall at 1.2 units/s takes most of a second per tile, time enough to
// pick the wall jump.
#pragma once

namespace leapgrid::player_tuning {

inline constexpr float kMoveSpeed = 4.5f;       // running speed
inline constexpr float kJumpSpeed = 11.5f;      // vertical speed a jump starts with
inline constexpr float kClimbFallSpeed = 1.2f;  // sliding speed down a wall
inline constexpr float kMaxFallSpeed = 12.0f;   // fastest fall (0.24 units per step)
inline constexpr float kGravityScale = 0.0f;    // all gravity comes from the character's own rule

// The solid body: a box a little narrower and lower than a cell, so the
// character fits one-cell corridors. Its half width (0.46) lies beyond the
// ground probes' reach sideways (0.45), so a wall being touched never reads as
// floor, and within the wall probes' reach (0.5).
inline constexpr float kBodyWidth = 0.92f;
inline constexpr float kBodyHeight = 0.96f;
// The hurt box: the trigger that hazards test. Smaller than the body so that
// a graze at the corner of a spike forgives.
inline constexpr float kHurtBoxWidth = 0.6f;
inline constexpr float kHurtBoxHeight = 0.8f;

// Tint of the sprite once the double jump is used (RGBA, 0 to 1).
inline constexpr float kDoubleJumpColor[4] = {0.55f, 0.85f, 1.0f, 1.0f};

}  // namespace leapgrid::player_tuning
