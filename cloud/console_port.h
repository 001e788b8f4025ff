// What CloudManager needs of the operator's console (app/console, which
// builds on the backend's manager): running a console command that arrived as
// a player message. The main scene plugs the console in; until then the null
// one stands in and the message stays unread, to be run after a later login.
#pragma once

#include <functional>
#include <string>

#include "platform/base/log.h"

namespace leapgrid {

class ConsolePort {
 public:
  virtual ~ConsolePort() = default;
  // Runs one command: true when it was recognised and started. onCompleted
  // (may be empty) runs once the command's work is done.
  virtual bool RunCommand(const std::string& command, std::function<void()> onCompleted) = 0;
};

// No console: the command is logged and not run.
class NullConsole final : public ConsolePort {
 public:
  bool RunCommand(const std::string& command, std::function<void()> onCompleted) override {
    (void)onCompleted;
    (void)command;
    log::Info("No console: a command from a player message was not run");
    return false;
  }
  static NullConsole& Shared() {
    static NullConsole none;
    return none;
  }
};

}  // namespace leapgrid
