// The main scene's statistics-server clients: the players-online count and
// the redeem-code check, plugged into the settings panel's redeem field.
#pragma once

namespace leapgrid {

class GameObject;

// Adds "GetOnlinePlayerCount" and "CheckPromocode" under `root`; call after
// the canvas is built.
void AddOnlineServices(GameObject& root);

}  // namespace leapgrid
