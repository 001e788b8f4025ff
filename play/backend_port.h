// What play and the UI shell need of the backend service's manager (accounts
// and cloud save). The real manager comes with its own module and implements
// this; until then the null backend stands in.
#pragma once

#include <string>

namespace leapgrid {

class BackendPort {
 public:
  virtual ~BackendPort() = default;
  // While set, no automatic cloud upload starts (the loading transition holds
  // it so an upload does not stall the cover).
  bool isStopAutoUpload = false;
  // Updates the player's display name on the backend.
  virtual void ChangeShowName(const std::string& name) = 0;
  // Starts the first login (the account button when not logged in).
  virtual void FirstLogin() = 0;
  // True when the backend client holds a logged-in session.
  virtual bool IsClientLoggedIn() const = 0;
};

// No backend: never logged in; requests are logged and dropped.
class NullBackend final : public BackendPort {
 public:
  void ChangeShowName(const std::string& name) override;
  void FirstLogin() override;
  bool IsClientLoggedIn() const override { return false; }

  static NullBackend& Shared();
};

}  // namespace leapgrid
