// The object templates of the tile set: which components, colliders, bodies
// and animations each tile kind's object carries, and the tuning values set
// on them. content/tiles/README.md documents them kind by kind.
//
// RegisterPlayTemplates adds every template to the engine's prefab registry
// under the names below; RegisterTileSet tells a tilemap which tile ids draw
// which kind and which template each places (the ids are the catalogue's,
// "TileItemSO").
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "level/tile_item.h"
#include "level/tile_type.h"

namespace leapgrid {

class Engine;
class GameObject;
class TileSet;
class Tilemap;

namespace play_templates {

inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kSpike = "Spike";
inline constexpr const char* kMoveSpike = "MoveSpike";
inline constexpr const char* kMiniSpike = "MiniSpike";
inline constexpr const char* kSaw = "Saw";
inline constexpr const char* kCannon = "Cannon";
inline constexpr const char* kCannonSlow = "Cannon_Slow";
inline constexpr const char* kBullet = "Bullet";
inline constexpr const char* kGhost = "Ghost";
inline constexpr const char* kGhostFast = "Ghost_Fast";
inline constexpr const char* kOneTimeGround = "OneTimeGround";
inline constexpr const char* kStopGround = "StopGround";
inline constexpr const char* kKey = "Key";
inline constexpr const char* kDoor = "Door";
inline constexpr const char* kPortal = "Portal";
inline constexpr const char* kFlipGravity = "FlipGravity";
inline constexpr const char* kCoin = "Coin";
inline constexpr const char* kWaterBox = "WaterBox";
inline constexpr const char* kWinTrigger = "WinTrigger";
inline constexpr const char* kDieEffect = "Effect_Die";
inline constexpr const char* kTwiceJumpEffect = "Effect_TwiceJump";
inline constexpr const char* kStartEffect = "Effect_Start";

// Tag of solid ground: the character's probes stand on it and bullets stop at it.
inline constexpr const char* kGroundTag = "Ground";
inline constexpr const char* kPlayerTag = "Player";

// The template a tile kind places, or empty for kinds drawn only (Ground).
std::string_view TemplateFor(TileType type);

// The ground brush draws tile kGroundTileBase + n, n being the 4-neighbour
// shape 0 to 15 (bit 0 ground above, 1 right, 2 below, 3 left).
inline constexpr int kGroundTileBase = 1000;
inline constexpr int kGroundTileCount = 16;

}  // namespace play_templates

// The tile set a level tilemap draws with: every catalogue tile with the
// template of its kind, and every brush (Ground) as a rule brush over
// 16 ground tiles that merge into the outline collider.
std::shared_ptr<const TileSet> BuildTileSet(const std::vector<TileItem>& catalogue);

// Makes `object` a level tilemap: tagged "Ground" with the outline collider
// its ground cells merge into. The tile set comes from the map generator.
Tilemap& AddLevelTilemap(GameObject& object);

// Adds every template to `engine`'s prefab registry (replacing earlier ones
// of the same names). Sounds are looked up in the engine's Resources by name
// when an object is made; a missing clip plays nothing.
void RegisterPlayTemplates(Engine& engine);

}  // namespace leapgrid
