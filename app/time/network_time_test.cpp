/*
 * Runs the network clock against responders on the loopback address, with the device clock pinned
 * to a fixed moment so that expected times are exact. Queries still take real time, so a test
 * starts one, polls until none is running and then looks at the state, the log and the clock. The
 * last test drives the component inside an engine with a manual clock, where game time advances by
 * frames while the device clock stands still.
 */
#include "app/time/network_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/time/check_net_time.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/net/ntp_responder.h"

namespace leapgrid {
namespace {

using namespace std::chrono_literals;

const DateTime kDeviceUtc(2026, 12, 24, 20, 0, 0, DateTimeKind::Utc);

// The NTP time stamp of a UTC moment (whole seconds).
NtpTimeStamp StampOf(DateTime utc) {
  const DateTime epoch(1900, 1, 1, DateTimeKind::Utc);
  // Ticks divided down to whole seconds since 1900; the fraction part stays 0.
  return NtpTimeStamp{static_cast<uint32_t>((utc - epoch).Ticks() / TimeSpan::TicksPerSecond), 0};
}

std::string Address(const NtpResponder& responder) { return "127.0.0.1:" + std::to_string(responder.port()); }

// A closed loopback port: the query is refused at once.
std::string ClosedAddress() {
  // Port 0 lets the system pick a free port; the responder is destroyed on return, which leaves
  // the port without a listener.
  NtpResponder gone("127.0.0.1", 0);
  return Address(gone);
}

// Generous on purpose: a loaded machine may be slow to run the responders.
void WaitForQueries(NetworkTime& time) {
  // Measured on the steady clock, since DateTime::Now() does not move by itself here.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (time.queryRunning() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(2ms);
    time.Poll();
  }
  ASSERT_FALSE(time.queryRunning()) << "a time query never ended";
}

// The pinned clock and the log capture come before the NetworkTime, so they are in place when it
// is built and outlast it.
struct NetworkTimeTest : ::testing::Test {
  DateTime::ScopedClock device{kDeviceUtc};
  log::ScopedCapture log;
  NetworkTime time;
};

TEST_F(NetworkTimeTest, FollowsTheLocalClockFromTheAnswer) {
  NtpResponder server("127.0.0.1", 0, [] { return StampOf(kDeviceUtc.AddMinutes(-3)); });
  time.TIME_SERVER_URL = Address(server);
  time.InitTime();
  EXPECT_TRUE(log.Contains("InitTime"));
  WaitForQueries(time);

  ASSERT_TRUE(time.isInitNetworkTime);
  EXPECT_EQ(time.initNetWorkTime, kDeviceUtc.AddMinutes(-3).ToLocalTime());
  EXPECT_EQ(time.initLocalTime, DateTime::Now());
  EXPECT_TRUE(log.Contains("网络时间初始化成功" + Address(server)));

  // The answer was 3 minutes behind the device; 60 minutes later it reads 57 past the starting
  // time.
  device.Advance(TimeSpan::FromHours(1));
  EXPECT_EQ(time.GetCurrentTime(), kDeviceUtc.AddMinutes(57).ToLocalTime());
  EXPECT_EQ(time.GetDay(1), kDeviceUtc.AddMinutes(57).ToLocalTime().Date().AddDays(1));
  EXPECT_FALSE(time.queryRunning()) << "a known time asks no more";
}

TEST_F(NetworkTimeTest, FallsBackToTheSecondServerWhenTheFirstFails) {
  NtpResponder silent("127.0.0.1", 0);
  silent.SetSilent(true);
  NtpResponder fallback("127.0.0.1", 0, [] { return StampOf(kDeviceUtc); });
  time.TIME_SERVER_URL = Address(silent);
  time.TIME_SERVER_URL2 = Address(fallback);
  // Long enough for the fallback to answer on a loaded machine; the silent
  // server costs the test this much once.
  time.queryTimeout = 1s;

  EXPECT_EQ(time.InitNetWorkTime(time.TIME_SERVER_URL), DateTime::Now());
  // Covers both queries: Poll starts the fallback in the same call that takes the first failure,
  // so queryRunning() stays true in between.
  WaitForQueries(time);
  EXPECT_TRUE(time.isInitNetworkTime);
  EXPECT_TRUE(log.Contains("网络时间初始化成功" + Address(fallback)));
  EXPECT_EQ(fallback.answered(), 1u);
}

TEST_F(NetworkTimeTest, WithoutAnyServerTheDeviceClockStandsInAndEveryReadAsksAgain) {
  time.TIME_SERVER_URL = ClosedAddress();
  time.TIME_SERVER_URL2 = ClosedAddress();
  EXPECT_EQ(time.GetCurrentTime(), DateTime::Now());
  WaitForQueries(time);
  EXPECT_FALSE(time.isInitNetworkTime);
  EXPECT_EQ(time.initNetWorkTime, DateTime::Now());
  EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(),
                          [](const log::ScopedCapture::Line& line) { return line.level == log::Level::Error; }));

  EXPECT_EQ(time.GetCurrentTime(), DateTime::Now());
  EXPECT_TRUE(time.queryRunning()) << "an offline device is asked again";
}

TEST_F(NetworkTimeTest, EqualBadServerSettingsFailOnceInsteadOfLooping) {
  time.TIME_SERVER_URL = time.TIME_SERVER_URL2 = "bad:port";
  // The address does not parse, so both failures happen inside this call and no query is ever
  // started.
  time.InitTime();
  EXPECT_FALSE(time.queryRunning());
  EXPECT_TRUE(log.Contains("not a time server address"));
  EXPECT_FALSE(time.isInitNetworkTime);
}

TEST_F(NetworkTimeTest, HolidayTableIsEmpty) {
  time.TIME_SERVER_URL = time.TIME_SERVER_URL2 = "bad:port";
  time.InitHolidayData();
  EXPECT_FALSE(time.IsHoliday());
  EXPECT_TRUE(log.Contains("节假日表找不到"));
  // The key is built from the local date, as IsHoliday() does.
  time.holidyMap[kDeviceUtc.ToLocalTime().Year() * 10000 + kDeviceUtc.ToLocalTime().Month() * 100 +
                 kDeviceUtc.ToLocalTime().Day()] = true;
  EXPECT_TRUE(time.IsHoliday());
  EXPECT_TRUE(log.Contains("今天是节假日"));
}

// The device clock runs `lead` ahead of the network; counts the cheat events
// raised over `seconds` of game time after the answer is in.
int CheatEventsWithDeviceAhead(TimeSpan lead, double seconds) {
  NtpResponder server("127.0.0.1", 0, [lead] { return StampOf(kDeviceUtc - lead); });
  NetworkTime time;
  time.TIME_SERVER_URL = Address(server);
  ManualClock clock;
  Engine engine(clock);
  CheckNetTime& check = engine.scene().CreateGameObject("CheckNetTime").AddComponent<CheckNetTime>();
  // Set before the first frame, or Start would take the shared instance.
  check.networkTime = &time;
  int raised = 0;
  check.onCheatTime.Add([&] { ++raised; });
  // The first frame runs Start, which sends the query.
  RunFrames(engine, clock, 1);
  WaitForQueries(time);
  // At 60 frames a second, 10.5 seconds are 630 frames and hold two checks, at about 5 and 10
  // seconds.
  RunFrames(engine, clock, static_cast<int>(seconds * 60));
  return raised;
}

TEST(CheckNetTime, RaisesTheCheatEventAtEveryCheckOnlyBeyondTenMinutesAhead) {
  DateTime::ScopedClock device(kDeviceUtc);
  log::ScopedCapture quiet;
  EXPECT_EQ(CheatEventsWithDeviceAhead(TimeSpan::FromMinutes(11), 10.5), 2);
  EXPECT_EQ(CheatEventsWithDeviceAhead(TimeSpan::FromMinutes(9), 10.5), 0);
  EXPECT_EQ(CheatEventsWithDeviceAhead(TimeSpan::FromMinutes(-30), 10.5), 0) << "a clock behind is fine";
}

}  // namespace
}  // namespace leapgrid
