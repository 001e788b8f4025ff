// GameControl: lives, coins, the lives gate, ads and the passed-level total.
#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "app/shared/game_tools.h"
#include "data/game_data_manager.h"
#include "platform/base/log.h"
#include "platform/core/animator.h"
#include "platform/ui/text.h"
#include "play/ad_policy_port.h"
#include "play/game_control.h"
#include "ui/level_server_port.h"
#include "ui/ui_manager.h"

namespace leapgrid {

namespace {

// Puts `value` into a counter text and plays its change animation when shown.
void ShowCounter(const Handle<Text>& handle, int32_t value) {
  // The counter may be gone or never wired, and then there is nothing to show.
  Text* text = handle.Get();
  if (!text) return;
  text->SetText(std::to_string(value));
  // A hidden counter still gets its number and only misses the animation.
  if (!text->gameObject().activeInHierarchy()) return;
  if (Animator* animator = text->GetComponent<Animator>()) animator->Play("Anim");
}

// Adds in 64 bits and then clamps to 0..INT32_MAX, so neither overflow nor a negative balance can
// be stored: 2 with -5 gives -3 and is kept as 0. The player data is saved on each call.
void AddToCounter(int32_t& counter, int32_t addCount) {
  const int64_t sum = static_cast<int64_t>(counter) + addCount;
  counter = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
  GameDataManager::SavePlayerData();
}

}  // namespace

// Puts the value in place of each "30" in a translated text, so "+30" with 45 becomes "+45". The
// search goes on behind the inserted number; otherwise a value such as 130 would be found again
// and the loop would not end.
std::string ReplaceSampleNumber(std::string text, int32_t value) {
  const std::string sample = "30";
  const std::string number = std::to_string(value);
  for (size_t at = text.find(sample); at != std::string::npos; at = text.find(sample, at + number.size())) {
    text.replace(at, sample.size(), number);
  }
  return text;
}

// A negative count takes lives. Zero returns early, without a save, animation or log line. The log
// gives the amount asked for, not the clamped change.
void GameControl::AddHealth(int32_t addCount) {
  if (addCount == 0) return;
  AddToCounter(GameDataManager::playerData.health, addCount);
  if (UiManager* ui = UiManager::Instance) ShowCounter(ui->healthText, GameDataManager::playerData.health);
  log::Info(fmt::format("生命增加：{}", addCount));
}

void GameControl::AddCoin(int32_t addCount) {
  if (addCount == 0) return;
  AddToCounter(GameDataManager::playerData.coin, addCount);
  if (UiManager* ui = UiManager::Instance) ShowCounter(ui->coinText, GameDataManager::playerData.coin);
  log::Info(fmt::format("金币增加：{}", addCount));
}

// Runs onOk at once while a life is left and takes none itself. At zero it offers an ad; without a
// UiManager neither callback runs.
void GameControl::CheckPlayerHealth(Callback onOk, Callback onNoHealth) {
  if (GameDataManager::playerData.health > 0) {
    if (onOk) onOk();
    return;
  }
  UiManager* ui = UiManager::Instance;
  if (!ui) return;
  // The tips and the ad can outlast this object, so the callbacks test the handle before they
  // touch a member.
  ObjectHandle self = gameObject().handle();
  const OverrideGameData& tuning = GameDataManager::overrideGameData;
  ui->ShowAdsChoiceTips(
      ReplaceSampleNumber(GameTools::GetTranslation("生命耗尽，观看广告后生命+30，是否继续"), tuning.adsAddHealth), {},
      {}, true,
      [this, self, onOk] {
        if (!self.Get()) return;
        PlayAds(
            [this, self, onOk] {
              if (!self.Get()) return;
              // The lives come before onOk, so what it starts already sees the new count.
              AddHealth(GameDataManager::overrideGameData.adsAddHealth);
              if (onOk) onOk();
            },
            kAddHealthAd);
      },
      [this, self, onNoHealth] {
        if (!self.Get()) return;
        // After a refusal no delayed rebuild may start the level behind the tip. onNoHealth runs
        // when that tip is closed.
        CancelPendingGameStart();
        UiManager* current = UiManager::Instance;
        if (!current) return;
        current->ShowTips(ReplaceSampleNumber(GameTools::GetTranslation(kHealthTip),
                                              GameDataManager::overrideGameData.origHealth),
                          {}, onNoHealth, true);
      });
}

void GameControl::PlayAds(Callback onCompleted, const std::string& adsType) {
  adPolicy->PlayAd(std::move(onCompleted), adsType);
}

void GameControl::StartAdsCountDown(float waitTime, Callback onEnd) {
  adPolicy->ShowAdsCountDownPanel(waitTime, std::move(onEnd));
}

void GameControl::StopAdsCountDown() {
  adPolicy->HideAdsCountDownPanel();
  if (UiManager* ui = UiManager::Instance) ui->DestroyAdsTip();
}

// Built-in levels count by their isPassed flag and the others by remembered id: 3 flagged records
// and 2 ids give 5.
int32_t GameControl::GetTotalPassedLevelCount() const {
  int32_t passed = 0;
  for (const auto& [index, record] : GameDataManager::defalutLevelDataDic) {
    if (record.isPassed) ++passed;
  }
  return passed + static_cast<int32_t>(GameDataManager::passedLevelIds.size());
}

void GameControl::UploadPassedLevelCountCount() {
  const int32_t total = GetTotalPassedLevelCount();
  if (total == passedLevelCount || total == 0) return;
  ObjectHandle self = gameObject().handle();
  levelServer->SetPlayerPassedLevelCount(total, ServerHandlers{[this, self, total](const std::string&) {
                                            if (!self.Get()) return;
                                            // Remembered only once the server has accepted it, so
                                            // a failed upload is tried again at the next call.
                                            passedLevelCount = total;
                                            log::Info(fmt::format("Passed Level Count{}", total));
                                          },
                                          {}, {}});
}

}  // namespace leapgrid
