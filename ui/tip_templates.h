// The object templates of the UI manager's dialogs, registered with the
// engine's prefab registry under UiManagerServices' template names:
//   "TipUi"         plain tip:        text "Tip", button "Close"
//   "ChoiceTipUi"   choice / ad offer: text "Tip", buttons "Yes" and "No"
//   "AutoHideTipUi" self-closing tip:  text "Tip"
// Each is a full-size panel (it takes the pointer, so nothing under a dialog
// is pressed) with a centred box holding its children.
#pragma once

namespace leapgrid {

class PrefabRegistry;

// Registers the three templates; a name already taken is left as it is.
void RegisterTipTemplates(PrefabRegistry& prefabs);

}  // namespace leapgrid
