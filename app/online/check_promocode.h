// CheckPromocode: asks the statistics server whether a redeem code is valid
// and hands its answer (the code's content) to the caller, who decides what
// it grants. "Error", "No Data" and failed requests go to onError.
#pragma once

#include <functional>
#include <string>

#include "platform/core/single_instance.h"
#include "ui/redeem_code_port.h"

namespace leapgrid {

class HttpClient;

class CheckPromocode : public SingleInstance<CheckPromocode>, public RedeemCodeCheckPort {
 public:
  CheckPromocode();

  std::string appId;
  std::string url;
  bool isTest = false;
  std::string testUrl;
  // The transport; the engine's attached client when none is set before Start.
  HttpClient* http = nullptr;
  // Sent as "Player-Id" so the server grants a code once per installation.
  std::string playerId;

  void Check(const std::string& code, std::function<void(const std::string&)> onGetData,
             std::function<void()> onError);
  // The settings panel's check: Check with `playerId` set first.
  void CheckCode(const std::string& playerId, const std::string& code,
                 std::function<void(const std::string& content)> onGetData, std::function<void()> onError) override;

 protected:
  void Start() override;
};

}  // namespace leapgrid
