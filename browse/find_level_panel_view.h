// Builds the find dialog (FindLevelPanel) of `browser` on the main canvas, hidden.
#pragma once

namespace leapgrid {

class ChooseLevelPanel;
class FindLevelPanel;
class GameObject;

FindLevelPanel& BuildFindLevelPanel(GameObject& canvas, ChooseLevelPanel& browser);

}  // namespace leapgrid
