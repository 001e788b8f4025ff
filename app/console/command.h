// Command: the operator's console. A small set of text commands that change
// the player's coins, ad switches, identity, save or own levels:
//
//   "/AddCoin_<n>"                   coins + n (not below 0), tip "金币+n"
//   "/BlockBannerAds_<true|false>"   ApplicationData.isBlockBannerAds, saved
//   "/BlockRewardAds_<true|false>"   ApplicationData.isBlockRewardAds, saved
//   "/GetServerGameData_<key>"       the cloud copy under key replaces the save
//   "/ChangePlayerId_<id>"           new player id; the tip's close quits
//   "/ChangePlayerIdWithName_<id>_<name>"  id and name; the tip's close quits
//   "/GetUploadLevels"               the player's levels on the level server
//                                    become (or replace) own levels
//
// A command matches when its word occurs anywhere in the text (tested in the
// order above); its argument is the text without the word. Typed commands
// come from the end of editing of the watched input fields and are run only
// in development builds; release builds get the operator's commands through
// the backend's per-player messages, which call the static NormalCommand.
//
// Changing the player id always ends the run: automatic cloud uploads stop
// first, so the cloud copy of the old id is not overwritten, and the app
// quits when the tip is closed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "cloud/console_port.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace leapgrid {

class InputField;

class Command : public Component, public ConsolePort {
 public:
  using Callback = std::function<void()>;

  static constexpr const char* kQuitReason = "Quit";

  // The watched input fields; either may be absent.
  Handle<InputField> inputField;
  Handle<InputField> secondInputField;
  // Typed commands are run (development builds by default).
  bool acceptTyped;

  Command();

  // A typed text: trimmed, and run when it starts with "/".
  void InputCommand(const std::string& command);
  bool NormalCommand(const std::string& command) { return NormalCommand(command, nullptr); }
  // Runs one command: true when it was recognised and started. onCompleted
  // (may be empty) runs once the command's work is done.
  static bool NormalCommand(const std::string& command, Callback onCompleted);
  // The backend manager's way in: player messages' commands.
  bool RunCommand(const std::string& command, Callback onCompleted) override {
    return NormalCommand(command, std::move(onCompleted));
  }

 protected:
  void Start() override;

 private:
  void Watch(const Handle<InputField>& field);
};

}  // namespace leapgrid
