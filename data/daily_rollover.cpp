/*
 * Compares calendar dates, raises low lives when the stored day is earlier, then stamps the new
 * day and restarts the daily ad counters.
 */
#include "data/daily_rollover.h"

#include "data/game_data_manager.h"

namespace leapgrid {

bool DailyRollover(DateTime today, const RaiseHealthTo& raiseHealthTo) {
  GameDateTime& times = GameDataManager::gameDateTime;
  DateTime day = today.Date();
  DateTime lastDay = times.lastEnterDate.Date();
  if (lastDay == day) return false;

  int32_t origHealth = GameDataManager::overrideGameData.origHealth;
  if (lastDay < day && GameDataManager::playerData.health < origHealth) {
    if (raiseHealthTo) {
      raiseHealthTo(origHealth);
    } else {
      GameDataManager::playerData.health = origHealth;
      // SavePlayerData only queues the record: the next flush writes whatever health holds by
      // then.
      GameDataManager::SavePlayerData();
    }
  }

  ApplicationData& app = GameDataManager::appData;
  // Once stamped, a second call on the same date returns early.
  times.lastEnterDate = day;
  app.todayAdsCountDown = 0;
  app.todayAdsPlayCount = 0;
  app.todaySkipAdsCount = 0;
  app.todayAdsPlayCountDic.clear();
  GameDataManager::SaveAppData();
  GameDataManager::SaveGameDateTime();
  return true;
}

}  // namespace leapgrid
