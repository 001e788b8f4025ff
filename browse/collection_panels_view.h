// Builds the collections panel (CollectionPanel) with its recommendation
// dialog (CollectLevelPanel) on the main canvas, hidden.
#pragma once

namespace leapgrid {

class CollectionPanel;
class GameObject;

CollectionPanel& BuildCollectionPanel(GameObject& canvas);

}  // namespace leapgrid
