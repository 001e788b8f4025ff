/*
 * Takes a typed code to a granted reward. A click trims the code, refuses an empty or already used
 * one locally, and hands the rest to `checker`. An accepted answer reaches Grant, which parses the
 * content, records the code and pays out, or shows the refusal tip. The used codes kept in the app
 * data link one redemption to later ones. BuildRedeemCodeRow creates the widgets and ties the
 * button to the component.
 */
#include "ui/settings/redeem_code.h"

#include <algorithm>
#include <charconv>

#include "app/shared/game_tools.h"
#include "data/game_data_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "play/game_control.h"
#include "ui/ui_builder.h"
#include "ui/ui_manager.h"

namespace leapgrid {
namespace {

constexpr int32_t kMaxAmount = 1'000'000;

std::string Trimmed(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

void Tip(const std::string& text) {
  if (UiManager* ui = UiManager::Instance) ui->ShowTips(text);
}

}  // namespace

std::optional<RedeemReward> ParseRedeemReward(const std::string& content) {
  RedeemReward reward;
  size_t begin = 0;
  bool any = false;
  // The <= lets a trailing comma be seen as one more, empty item: for "coin:100," begin becomes 9,
  // the size of the text, and the missing colon refuses the content.
  while (begin <= content.size()) {
    const size_t end = std::min(content.find(',', begin), content.size());
    const std::string item = Trimmed(content.substr(begin, end - begin));
    const size_t colon = item.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::string kind = item.substr(0, colon);
    const std::string number = item.substr(colon + 1);
    int32_t amount = 0;
    const auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), amount);
    // The number must fill the rest of the item: "1x" stops early, an empty number is an error,
    // and a value beyond int32_t is out of range. A value such as -5 parses and is then refused by
    // the bounds.
    if (error != std::errc() || stop != number.data() + number.size() || amount < 0 || amount > kMaxAmount) {
      return std::nullopt;
    }
    if (kind == "coin") {
      reward.coins += amount;
    } else if (kind == "health") {
      reward.health += amount;
    } else if (kind == "role") {
      reward.roles.push_back(amount);
    } else {
      return std::nullopt;
    }
    any = true;
    begin = end + 1;
  }
  if (!any) return std::nullopt;
  return reward;
}

void RedeemCode::OnRedeemButtonClick() {
  InputField* input = codeInput.Get();
  const std::string code = Trimmed(input ? input->text() : std::string());
  if (code.empty()) return Tip(kEmptyTip);
  const std::vector<std::string>& used = GameDataManager::appData.usedPromocodes;
  if (std::find(used.begin(), used.end(), code) != used.end()) return Tip(kUsedTip);
  // The answer may come after this method has returned, so the callback holds its own copy of the
  // code, and the static Grant needs no live RedeemCode.
  checker->CheckCode(
      GameDataManager::playerData.playerId.value_or(""), code,
      [code](const std::string& content) { Grant(code, content); }, [] { Tip(kRefusedTip); });
}

void RedeemCode::Grant(const std::string& code, const std::string& content) {
  const std::optional<RedeemReward> reward = ParseRedeemReward(content);
  if (!reward) return Tip(kRefusedTip);
  // Recorded and saved before the payout, so stopping between the two saves leaves a used code
  // without its reward, not a paid code that is still unrecorded.
  GameDataManager::appData.usedPromocodes.push_back(code);
  GameDataManager::SaveAppData();
  PlayerData& player = GameDataManager::playerData;
  if (GameControl* game = GameControl::Instance) {
    if (reward->coins > 0) game->AddCoin(reward->coins);
    if (reward->health > 0) game->AddHealth(reward->health);
  } else {
    player.coin += reward->coins;
    player.health += reward->health;
  }
  for (int32_t role : reward->roles) {
    // A role the player already owns is skipped, so the list gets no second copy from here.
    if (std::find(player.roles.begin(), player.roles.end(), role) == player.roles.end()) player.roles.push_back(role);
  }
  GameDataManager::SavePlayerData();
  Tip(kGrantedTip);
}

void BuildRedeemCodeRow(GameObject& box, float y) {
  using namespace ui_build;
  GameObject& inputObject = Child(box, "RedeemCodeInput", {560.0f, 96.0f}, {-150.0f, y});
  Picture(inputObject, "InputField");
  InputField& input = inputObject.AddComponent<InputField>();
  Text& typed = Label(inputObject, "Text", {520.0f, 86.0f}, {});
  typed.alignment = TextAnchor::MiddleLeft;
  input.SetTextComponent(&typed);
  Text& hint = LocalizedLabel(inputObject, "Placeholder", "兑换码", {520.0f, 86.0f}, {}, kBodyFont);
  hint.alignment = TextAnchor::MiddleLeft;
  hint.SetColor(kHintColor);
  input.SetPlaceholder(&hint);
  RedeemCode& redeem = box.AddComponent<RedeemCode>();
  redeem.codeInput = &input;
  Button& button = TextButton(box, "RedeemCodeButton", "兑换", {260.0f, 96.0f}, {300.0f, y}, "ButtonLong", kBodyFont);
  // The handle lets a click after the component is gone do nothing, where a plain pointer would
  // dangle.
  Handle<RedeemCode> target(&redeem);
  button.onClick.Add([target] {
    if (RedeemCode* r = target.Get()) r->OnRedeemButtonClick();
  });
}

}  // namespace leapgrid
