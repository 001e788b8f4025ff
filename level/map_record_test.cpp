/*
 * Pins the tick text format in both directions, including where reading stops on bad text and what
 * is then logged.
 */
#include "level/map_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"

namespace leapgrid {
namespace {

TEST(MapRecordTest, TickTextIsTheTicksJoinedByCommas) {
  EXPECT_EQ(MapRecord::TickToStr({35, 35, 120}), "35,35,120");
  EXPECT_EQ(MapRecord::TickToStr({}), "");
  EXPECT_EQ(MapRecord::TickToStr({-1, 0, 2147483647}), "-1,0,2147483647");
  MapRecord record;
  record.tick = {7};
  EXPECT_EQ(record.ToString(), "7");
}

TEST(MapRecordTest, ReadsTicksUntilTheFirstBadEntry) {
  struct Case {
    const char* text;
    std::vector<int32_t> ticks;
    bool logsError;
  };
  // The flag separates blank text, which quietly gives no ticks, from text such as ",1", which
  // also gives none but logs an error.
  const Case cases[] = {
      {"35,35,120", {35, 35, 120}, false},
      {"12,12,40", {12, 12, 40}, false},
      {" 5 , 6 ", {5, 6}, false},
      {"", {}, false},
      {" ", {}, false},
      {"\t\n", {}, false},
      {"1,2,,3", {1, 2}, true},
      {"1,2,", {1, 2}, true},
      {",1", {}, true},
      {"1,x,3", {1}, true},
      {"1,99999999999", {1}, true},
      {"1;2", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new capture for each case keeps log lines from one case out of the next.
    log::ScopedCapture capture;
    EXPECT_EQ(MapRecord::StrToTick(c.text), c.ticks);
    EXPECT_EQ(!capture.lines().empty(), c.logsError);
    for (const auto& line : capture.lines()) EXPECT_EQ(line.level, log::Level::Error);
  }
}

TEST(MapRecordTest, ErrorLogNamesTheBadEntry) {
  log::ScopedCapture capture;
  MapRecord::StrToTick("1,2,,3");
  ASSERT_EQ(capture.lines().size(), 1u);
  // Entries are counted from 0, so the empty piece between the two commas is entry 2.
  EXPECT_EQ(capture.lines()[0].text, "tick text entry 2: \"\" is not a decimal integer");
}

TEST(MapRecordTest, WrittenTicksReadBackEqual) {
  // Repeated, falling and negative ticks all pass, since neither direction enforces order or sign.
  const std::vector<int32_t> ticks = {0, 1, 1, 250, 251, 100000, -3};
  EXPECT_EQ(MapRecord::StrToTick(MapRecord::TickToStr(ticks)), ticks);
}

}  // namespace
}  // namespace leapgrid
