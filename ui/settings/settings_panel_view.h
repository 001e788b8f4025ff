// Builds the settings panel (GameSettingPanel) on the main canvas, hidden:
// music and effect switches with their volumes, the language, full screen,
// the key and gamepad bindings, the version and frame rate, and a close
// button.
#pragma once

#include <string>

namespace leapgrid {

class GameObject;
class GameSettingPanel;
class PreferenceStore;

// `preferences` null: the shared preferences store.
GameSettingPanel& BuildSettingsPanel(GameObject& canvas, PreferenceStore* preferences);

// The bindings as the panel lists them, one translated line per action.
std::string KeyBindingsText();

}  // namespace leapgrid
