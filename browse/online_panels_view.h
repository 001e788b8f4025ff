// Builds the panels that work on the level server's levels onto the main
// canvas and plugs them into the UI manager: favourites, collections and
// comments.
#pragma once

namespace leapgrid {

class GameObject;
class UiManager;

void BuildOnlinePanels(GameObject& canvas, UiManager& ui);

}  // namespace leapgrid
