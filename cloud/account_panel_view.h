// Builds the account panel (AccountPanel) on the main canvas, hidden, and
// plugs it into the UI manager as the start screen's account panel.
#pragma once

namespace leapgrid {

class AccountPanel;
class GameObject;
class UiManager;

AccountPanel& BuildAccountPanel(GameObject& canvas, UiManager& ui);

}  // namespace leapgrid
