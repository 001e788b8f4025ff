// Builds the favourites panel (ChooseFavoritePanel) and the in-level
// add-to-favourites dialog (AddLevelToFavoritePanel) on the main canvas, hidden.
#pragma once

namespace leapgrid {

class AddLevelToFavoritePanel;
class ChooseFavoritePanel;
class GameObject;

ChooseFavoritePanel& BuildChooseFavoritePanel(GameObject& canvas);
AddLevelToFavoritePanel& BuildAddLevelToFavoritePanel(GameObject& canvas);

}  // namespace leapgrid
