// What the settings panel's redeem-code field needs of the statistics
// server's code check (CheckPromocode in app/online, which builds on the UI
// shell): the content of a valid code, or a refusal. The main scene plugs the
// real check in; until then every code is refused.
#pragma once

#include <functional>
#include <string>

namespace leapgrid {

class RedeemCodeCheckPort {
 public:
  virtual ~RedeemCodeCheckPort() = default;
  // Asks whether `code` is valid for the installation `playerId`; onGetData
  // gets the code's content, onError runs for an invalid code or a failure.
  virtual void CheckCode(const std::string& playerId, const std::string& code,
                         std::function<void(const std::string& content)> onGetData, std::function<void()> onError) = 0;
};

// No code check: every code is refused.
class NullRedeemCodeCheck final : public RedeemCodeCheckPort {
 public:
  void CheckCode(const std::string& playerId, const std::string& code,
                 std::function<void(const std::string& content)> onGetData, std::function<void()> onError) override {
    (void)playerId;
    (void)code;
    (void)onGetData;
    if (onError) onError();
  }
  static NullRedeemCodeCheck& Shared() {
    static NullRedeemCodeCheck none;
    return none;
  }
};

}  // namespace leapgrid
