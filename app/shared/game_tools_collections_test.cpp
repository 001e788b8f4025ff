/*
 * Checks the shuffle, sort, map, null-removal and clone helpers through their public GameTools
 * calls. The shuffle tests control the two inputs of the reseed, the shared generator state and
 * the local clock, so results can be replayed or varied on purpose. The remaining tests compare
 * small containers before and after a call. Log output is read through a scoped capture where an
 * error is expected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <unordered_map>

#include "app/shared/game_tools.h"
#include "platform/base/date_time.h"
#include "platform/base/log.h"
#include "platform/base/random.h"

namespace leapgrid {
namespace {

std::vector<int> Iota(int count) {
  std::vector<int> values(static_cast<std::size_t>(count));
  std::iota(values.begin(), values.end(), 0);
  return values;
}

// Comparing generator states shows that no number was drawn and no reseed happened, which
// unchanged contents alone could not prove.
TEST(GameToolsShuffle, AtMostOneElementIsLeftAloneWithoutReseeding) {
  Random::InitState(42);
  const Random::State before = Random::state();
  std::vector<int> one = {7};
  std::vector<int> none;
  std::array<int, 1> array = {3};
  EXPECT_EQ(&GameTools::DisruptList(one), &one);
  GameTools::DisruptList(none);
  // The end of 5 lies past the single element, but the size check returns before the bounds are
  // used.
  GameTools::DisruptList(one, 0, 5);
  GameTools::DisruptArray(array);
  EXPECT_EQ(one, std::vector<int>{7});
  EXPECT_EQ(array[0], 3);
  EXPECT_EQ(Random::state(), before);
}

TEST(GameToolsShuffle, ReseedsFromTheGeneratorAndTheLocalClock) {
  // Holding the clock still gives the call and the replay below the same ticks, and so the same
  // seed.
  DateTime::ScopedClock clock(DateTime(2024, 6, 1, 12, 0, 0, DateTimeKind::Local));
  Random::InitState(7);
  std::vector<int> shuffled = Iota(10);
  GameTools::DisruptList(shuffled);
  // Saved before the replay reseeds the generator; comparing it later shows that both sides made
  // the same number of draws.
  const Random::State after = Random::state();

  // The same steps by hand: offset draw, reseed with the clock's low 32 bits,
  // then one draw over the whole list per position.
  Random::InitState(7);
  const auto offset = static_cast<uint32_t>(Random::Range(-100000, 100000));
  // Unsigned addition wraps without undefined behaviour, even when the offset was drawn negative.
  Random::InitState(static_cast<int32_t>(offset + static_cast<uint32_t>(DateTime::Now().Ticks())));
  std::vector<int> expected = Iota(10);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    std::swap(expected[i], expected[static_cast<std::size_t>(Random::Range(0, 10))]);
  }
  EXPECT_EQ(shuffled, expected);
  EXPECT_EQ(after, Random::state());
  // Sorting back to 0..9 shows that the shuffle only reordered values, losing and duplicating
  // none.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, Iota(10));
}

TEST(GameToolsShuffle, RangedFormsNeverMoveTheEndOrOutsideElements) {
  DateTime::ScopedClock clock(DateTime(2024, 6, 1, 12, 0, 0, DateTimeKind::Local));
  bool middleMoved = false;
  for (int run = 0; run < 50; ++run) {
    // Moves the clock so that the runs do not depend on one seed.
    clock.Advance(TimeSpan(1));
    std::vector<int> values = Iota(10);
    GameTools::DisruptList(values, 2, 100);  // the end is lowered to 9
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[1], 1);
    EXPECT_EQ(values[9], 9);
    std::vector<int> middle(values.begin() + 2, values.begin() + 9);
    // One shuffle may happen to return the original order, so movement is required only once over
    // the 50 runs.
    middleMoved = middleMoved || middle != std::vector<int>{2, 3, 4, 5, 6, 7, 8};
    std::sort(middle.begin(), middle.end());
    EXPECT_EQ(middle, (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));

    int array[5] = {0, 1, 2, 3, 4};
    // End 3 is below the cap of 4 here, so only indices 1 and 2 may change places.
    GameTools::DisruptArray(array, 1, 3);
    EXPECT_EQ(array[0], 0);
    EXPECT_EQ(array[3], 3);
    EXPECT_EQ(array[4], 4);
  }
  EXPECT_TRUE(middleMoved);

  std::vector<int> values = Iota(4);
  GameTools::DisruptList(values, 3, 2);  // empty range
  EXPECT_EQ(values, Iota(4));
  EXPECT_THROW(GameTools::DisruptList(values, -1, 3), std::out_of_range);
}

TEST(GameToolsSortList, ListFollowsItsKeys) {
  std::vector<int> keys = {3, 1, 2, 1};
  std::vector<std::string> list = {"d", "a", "c", "b"};
  // The first pass turns keys 3,1,2,1 into 1,2,1,3 and the second gives 1,1,2,3. "a" came with the
  // first 1 and so stays ahead of "b".
  GameTools::SortList(keys, list);
  EXPECT_EQ(keys, (std::vector<int>{1, 1, 2, 3}));
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c", "d"}));  // equal keys keep their order

  log::ScopedCapture capture;
  // Two keys against four items, and the keys are out of order, so any partial sorting would show.
  std::vector<int> shortKeys = {2, 1};
  GameTools::SortList(shortKeys, list);
  EXPECT_TRUE(capture.Contains("排序错误"));
  EXPECT_EQ(shortKeys, (std::vector<int>{2, 1}));
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(GameToolsMaps, AddOrReplaceAndTryGetValue) {
  std::map<int, std::string> ordered;
  // The inner call returns the map itself, which lets the outer call replace "one" under the same
  // key.
  GameTools::AddOrReplace(GameTools::AddOrReplace(ordered, 1, "one"), 1, "uno");
  EXPECT_EQ(ordered, (std::map<int, std::string>{{1, "uno"}}));

  std::unordered_map<std::string, int> likes;
  GameTools::AddOrReplace(likes, std::string("12"), 1);
  // Starts at a value that neither lookup should leave behind.
  int value = 99;
  EXPECT_TRUE(GameTools::TryGetValue(likes, std::string("12"), 0, value));
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(GameTools::TryGetValue(likes, std::string("13"), -5, value));
  EXPECT_EQ(value, -5);
}

TEST(GameToolsClearListNullItem, RemovesAbsentEntriesKeepingOrder) {
  int a = 1, b = 2;
  std::vector<int*> pointers = {nullptr, &a, nullptr, &b, nullptr};
  EXPECT_EQ(GameTools::ClearListNullItem(pointers), (std::vector<int*>{&a, &b}));

  auto shared = std::make_shared<int>(3);
  std::vector<std::shared_ptr<int>> owners = {shared, nullptr, shared};
  // Both remaining entries point to one object: only null entries are dropped, not duplicates.
  EXPECT_EQ(GameTools::ClearListNullItem(owners).size(), 2u);

  // The 0 is a present value and must survive; only nullopt counts as absent.
  std::vector<std::optional<int>> optionals = {0, std::nullopt, 4};
  EXPECT_EQ(GameTools::ClearListNullItem(optionals), (std::vector<std::optional<int>>{0, 4}));
}

// The defaults differ from the values the test sets, so a clone that was default-constructed but
// not assigned would be noticed. Each new record also gets its own ticks vector, which makes
// pointer equality meaningful.
struct ClonedRecord {
  int32_t count = 7;
  std::string title = "new";
  std::shared_ptr<std::vector<int32_t>> ticks = std::make_shared<std::vector<int32_t>>();
};

TEST(GameToolsDeepClone, CopiesValuesAndSharesObjects) {
  ClonedRecord source;
  source.count = 3;
  source.title = "Level 3";
  source.ticks->push_back(35);
  ClonedRecord copy = GameTools::DeepCloneObject(source);
  EXPECT_EQ(copy.count, 3);
  EXPECT_EQ(copy.title, "Level 3");
  EXPECT_EQ(copy.ticks, source.ticks) << "objects are shared, not copied";
  // The string is held by value, so changing the source afterwards must not reach the copy.
  source.title = "changed";
  EXPECT_EQ(copy.title, "Level 3");

  const std::vector<ClonedRecord> copies = GameTools::DeepCloneList(std::vector<ClonedRecord>{source, copy});
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0].title, "changed");
  EXPECT_EQ(copies[1].title, "Level 3");
}

}  // namespace
}  // namespace leapgrid
