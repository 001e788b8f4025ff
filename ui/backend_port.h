// What play and the UI shell need of the backend service's manager (accounts
// and cloud save); it sits with the UI shell, the lower of the two. The real
// manager comes with its own module and implements this; until then the null
// backend stands in.
#pragma once

#include <functional>
#include <string>

namespace leapgrid {

class BackendPort {
 public:
  virtual ~BackendPort() = default;
  // While set, no automatic cloud upload starts (the loading transition holds
  // it so an upload does not stall the cover).
  bool isStopAutoUpload = false;
  // Sends the player's name to the backend as the display name, holding the
  // touch lock while it is in flight when isStopTouch.
  virtual void ChangeShowName(bool isStopTouch) = 0;
  // Starts the first login (the account button when not logged in).
  virtual void FirstLogin() = 0;
  // True when the backend client holds a logged-in session.
  virtual bool IsClientLoggedIn() const = 0;
  // Replaces the local save with the cloud copy stored under `targetKey`;
  // onSuccess runs once it is applied.
  virtual void GetServerGameData(const std::string& targetKey, std::function<void()> onSuccess) = 0;
};

// No backend: never logged in; requests are logged and dropped.
class NullBackend final : public BackendPort {
 public:
  void ChangeShowName(bool isStopTouch) override;
  void FirstLogin() override;
  bool IsClientLoggedIn() const override { return false; }
  void GetServerGameData(const std::string& targetKey, std::function<void()> onSuccess) override;

  static NullBackend& Shared();
};

}  // namespace leapgrid
