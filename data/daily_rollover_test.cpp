/*
 * Runs the rollover on the fixture's store: a table of dates and lives covers the direct path, and
 * a second test covers the callback path.
 */
#include "data/daily_rollover.h"

#include "data/save_store_test_fixture.h"

namespace leapgrid {
namespace {

using GDM = GameDataManager;

TEST_F(SaveStoreTest, DailyRolloverRaisesLivesOnlyOnALaterDay) {
  const DateTime today(2024, 5, 10, 9, 15, 0);
  struct Case {
    const char* name;
    DateTime lastEnter;
    int32_t health;
    bool newDay;
    int32_t expectedHealth;
  };
  // The 50 is origHealth, which the test does not set itself: 20 and 30 are raised to it, while 70
  // stays.
  const Case cases[] = {
      {"next day, below the daily level", DateTime(2024, 5, 9), 20, true, 50},
      {"next day, above the daily level", DateTime(2024, 5, 9), 70, true, 70},
      {"a new player", DateTime::MinValue(), 30, true, 50},
      {"clock set back a day", DateTime(2024, 5, 11), 20, true, 20},
      {"same day, later start", DateTime(2024, 5, 10), 20, false, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // changeCount is compared with absolute numbers below, so each case has to begin without saves
    // left over from the one before.
    PointStoreAtFolder();
    GDM::gameDateTime.lastEnterDate = c.lastEnter;
    GDM::playerData.health = c.health;
    GDM::appData.todayAdsCountDown = 1;
    GDM::appData.todayAdsPlayCount = 2;
    GDM::appData.todaySkipAdsCount = 3;
    GDM::appData.todayAdsPlayCountDic["Health"] = 4;
    // This counter is not a daily one and must survive every case.
    GDM::appData.adsPlayCount = 5;

    EXPECT_EQ(DailyRollover(today), c.newDay);
    EXPECT_EQ(GDM::playerData.health, c.expectedHealth);
    EXPECT_EQ(GDM::appData.adsPlayCount, 5);
    if (c.newDay) {
      EXPECT_EQ(GDM::gameDateTime.lastEnterDate, DateTime(2024, 5, 10));
      EXPECT_EQ(GDM::appData.todayAdsCountDown, 0);
      EXPECT_EQ(GDM::appData.todayAdsPlayCount, 0);
      EXPECT_EQ(GDM::appData.todaySkipAdsCount, 0);
      EXPECT_TRUE(GDM::appData.todayAdsPlayCountDic.empty());
      // AppData, GameDateTime and, when lives rose, the player.
      EXPECT_EQ(GDM::changeCount, c.expectedHealth != c.health ? 3 : 2);
    } else {
      EXPECT_EQ(GDM::appData.todayAdsPlayCount, 2);
      // The same-day return comes before any save call.
      EXPECT_EQ(GDM::changeCount, 0);
    }
  }
}

TEST_F(SaveStoreTest, DailyRolloverRaisesLivesThroughTheGivenChange) {
  GDM::gameDateTime.lastEnterDate = DateTime(2024, 5, 9);
  GDM::playerData.health = 10;
  std::vector<int32_t> raisedTo;
  DailyRollover(DateTime(2024, 5, 10), [&](int32_t health) { raisedTo.push_back(health); });
  EXPECT_EQ(raisedTo, std::vector<int32_t>{50});
  // With a callback given, the rollover leaves health to it; this callback only records the
  // request, so the value stays at 10.
  EXPECT_EQ(GDM::playerData.health, 10);
}

}  // namespace
}  // namespace leapgrid
