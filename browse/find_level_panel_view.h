// Builds the find dialog (FindLevelPanel) on the main canvas, hidden.
#pragma once

namespace leapgrid {

class FindLevelPanel;
class GameObject;

FindLevelPanel& BuildFindLevelPanel(GameObject& canvas);

}  // namespace leapgrid
