// RedeemCode: the settings panel's redeem-code field. The statistics server
// checks the code (through `checker`, CheckPromocode in the main scene); its content says what it grants, as
// comma-separated "kind:amount" items: "coin:N" coins, "health:N" lives,
// "role:K" the role K. A code this save has redeemed is refused before it is
// sent, so it is never granted twice, and a content the game cannot read
// grants nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "ui/redeem_code_port.h"

namespace leapgrid {

class InputField;

struct RedeemReward {
  int32_t coins = 0;
  int32_t health = 0;
  std::vector<int32_t> roles;
};

// Reads a code's content; nullopt when any item is not understood.
std::optional<RedeemReward> ParseRedeemReward(const std::string& content);

class RedeemCode : public Component {
 public:
  Handle<InputField> codeInput;
  // Never null.
  RedeemCodeCheckPort* checker = &NullRedeemCodeCheck::Shared();

  // Checks the typed code and grants it, with a tip either way.
  void OnRedeemButtonClick();

  static constexpr const char* kEmptyTip = "请输入兑换码";
  static constexpr const char* kUsedTip = "该兑换码已使用";
  static constexpr const char* kRefusedTip = "兑换码无效";
  static constexpr const char* kGrantedTip = "兑换成功";

 private:
  static void Grant(const std::string& code, const std::string& content);
};

class GameObject;
// The field and its button on the settings panel's box, centred at height `y`.
void BuildRedeemCodeRow(GameObject& box, float y);

}  // namespace leapgrid
