// FindLevelPanel: the dialog that fetches one server level by its id and
// shows it in the level browser as the `Find` source.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace leapgrid {

class Button;
class ChooseLevelPanel;
class InputField;

class FindLevelPanel : public Component {
 public:

  Handle<InputField> input;
  Handle<Button> findButton;
  Handle<Button> backButton;
  // The browser that shows what was found.
  Handle<ChooseLevelPanel> chooseLevelPanel;

  // Asks the server for the typed id; a found level replaces the browser's
  // found level and the browser shows it. Nothing for a blank input. An id
  // the server does not know, or no answer at all, is said in a tip and the
  // dialog stays open for another try.
  void OnFindButtonClick();
  // Back to the browser's random list, whatever it showed before.
  void OnBackButtonClick();

 protected:
  void Start() override;
};

}  // namespace leapgrid
