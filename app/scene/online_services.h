// The main scene's statistics-server clients: the players-online count and
// the redeem-code check (the settings panel asks it).
#pragma once

namespace leapgrid {

class GameObject;

// Adds "GetOnlinePlayerCount" and "CheckPromocode" under `root`.
void AddOnlineServices(GameObject& root);

}  // namespace leapgrid
