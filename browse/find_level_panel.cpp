/*
 * Looks up one level by the typed text and passes it to the level browser. A readable answer is
 * stored in the map generator, the level type becomes Find, the browser is activated and the
 * dialog closes. The request's two failure handlers only show a tip, which leaves the dialog open.
 * Going back sets the type to Net and activates the browser again.
 */
#include "browse/find_level_panel.h"

#include <algorithm>
#include <cctype>

#include "browse/choose_level_panel.h"
#include "browse/level_answers.h"
#include "level/map_data.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/click_binding.h"
#include "platform/ui/input_field.h"
#include "play/game_control.h"
#include "play/sim/map_generator.h"
#include "server/server_request.h"
#include "ui/translated_tip.h"

namespace leapgrid {

namespace {

// The browser the dialog belongs to, if the dialog and the browser still exist.
ChooseLevelPanel* Browser(const ObjectHandle& dialog) {
  // Looked up afresh from the handle on each call, as dialog or browser may be gone by the time an
  // answer arrives.
  GameObject* o = dialog.Get();
  FindLevelPanel* panel = o ? o->GetComponent<FindLevelPanel>() : nullptr;
  return panel ? panel->chooseLevelPanel.Get() : nullptr;
}

}  // namespace

void FindLevelPanel::Start() {
  BindClick(findButton, *this, &FindLevelPanel::OnFindButtonClick);
  BindClick(backButton, *this, &FindLevelPanel::OnBackButtonClick);
}

void FindLevelPanel::OnFindButtonClick() {
  const std::string text = input.Get() ? input->text() : std::string();
  // True for an empty string too, which also covers a missing input field. The cast is needed
  // because isspace is undefined for negative char values, as bytes of non-ASCII text can be.
  const bool blank = std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
  ServerRequest* server = ServerRequest::Instance;
  if (blank || !server) return;
  // The handlers capture this handle instead of `this`, since the answer may come after the dialog
  // is destroyed.
  ObjectHandle self = gameObject().handle();
  server->GetLevelById(text, ServerHandlers{[self](const std::string& json) {
                                              std::shared_ptr<MapData> level = ReadLevel(json);
                                              MapGenerator* generator = MapGenerator::Instance;
                                              GameControl* control = GameControl::Instance;
                                              ChooseLevelPanel* browser = Browser(self);
                                              // Everything is checked before anything changes, so
                                              // an unreadable level leaves the browser's state as
                                              // it was.
                                              if (!level || !generator || !control || !browser) return;
                                              generator->findMapData = level;
                                              browser->ResetSelectedIndex();
                                              control->levelType = LevelType::Find;
                                              browser->ResetSelectedIndex();
                                              browser->Activate();
                                              if (GameObject* dialog = self.Get()) dialog->SetActive(false);
                                            },
                                            [](const std::string&) { ShowTranslatedTip(kNoDataTip); },
                                            [](const std::string&) { ShowTranslatedTip(kFetchFailedTip); }});
}

void FindLevelPanel::OnBackButtonClick() {
  // The type is set before Activate, so the browser comes up with the Net source already chosen.
  if (GameControl* control = GameControl::Instance) control->levelType = LevelType::Net;
  gameObject().SetActive(false);
  if (ChooseLevelPanel* browser = chooseLevelPanel.Get()) browser->Activate();
}

}  // namespace leapgrid
