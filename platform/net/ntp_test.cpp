/*
 * Tests the packet format, the address parser and the query, the latter against responders on
 * loopback ports that the system picks. Queries run on their own threads, so WaitFor polls them as
 * a frame loop would. Failures come from a silent responder, a port just released and a name that
 * cannot resolve.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/ntp_packet.h"
#include "platform/net/ntp_query.h"
#include "platform/net/ntp_responder.h"

namespace leapgrid {
namespace {

using namespace std::chrono_literals;

NtpOutcome WaitFor(NtpQuery& query) {
  // 1000 rounds of 5 ms allow at least 5 s, more than the 150 ms and 2 s time-outs of the queries
  // waited for.
  for (int i = 0; i < 1000; ++i) {
    if (auto outcome = query.Poll()) return *outcome;
    std::this_thread::sleep_for(5ms);
  }
  ADD_FAILURE() << "the query never ended";
  return {};
}

TEST(NtpPacket, TransmitTimeIsWholeSecondsPlusTheTruncatedFraction) {
  // A fraction of 0x80000000 is half of 2^32, so 1000 s become 1'000'500 ms. The last case
  // overflows unless the seconds are multiplied in 64 bits.
  struct Case {
    uint32_t seconds, fraction;
    uint64_t milliseconds;
  } cases[] = {
      {0, 0, 0},
      {1000, 0x8000'0000u, 1'000'500},
      {1000, 0xFFFF'FFFFu, 1'000'999},  // never rounds up to the next second
      {0xFFFF'FFFFu, 0, 0xFFFF'FFFFull * 1000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NtpTransmitMilliseconds(MakeNtpAnswer(c.seconds, c.fraction)), c.milliseconds) << c.seconds;
  }
  const NtpPacket request = MakeNtpRequest();
  EXPECT_EQ(request[0], 0x1B);
  for (size_t i = 1; i < request.size(); ++i) EXPECT_EQ(request[i], 0) << i;
}

TEST(NtpServer, ParsesHostAndOptionalPort) {
  EXPECT_EQ(NtpServer::Parse("time.example.org")->port, 123);
  EXPECT_EQ(NtpServer::Parse("127.0.0.1:10123")->host, "127.0.0.1");
  EXPECT_EQ(NtpServer::Parse("127.0.0.1:10123")->port, 10123);
  for (const char* bad : {"", ":123", "host:", "host:0", "host:65536", "host:12x"}) {
    EXPECT_FALSE(NtpServer::Parse(bad)) << bad;
  }
}

TEST(NtpQuery, TakesTheResponderTime) {
  // 0x40000000 is a quarter of 2^32, hence the 250 ms expected below.
  NtpResponder responder("127.0.0.1", 0, [] { return NtpTimeStamp{3'900'000'000u, 0x4000'0000u}; });
  EXPECT_THROW(NtpResponder("not-an-address", 0), std::runtime_error);
  NtpQuery query(NtpServer{"127.0.0.1", responder.port()}, 2000ms);
  const NtpOutcome outcome = WaitFor(query);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.milliseconds, 3'900'000'000ull * 1000 + 250);
  EXPECT_FALSE(query.Poll()) << "the outcome is handed over once";
  EXPECT_EQ(responder.answered(), 1u);
}

TEST(NtpQuery, FailsWithAReasonWhenNoAnswerComes) {
  NtpResponder silent("127.0.0.1", 0);
  silent.SetSilent(true);
  NtpQuery timedOut(NtpServer{"127.0.0.1", silent.port()}, 150ms);
  const NtpOutcome waited = WaitFor(timedOut);
  EXPECT_FALSE(waited.ok);
  EXPECT_NE(waited.error.find("within 150 ms"), std::string::npos) << waited.error;

  uint16_t closedPort = 0;
  {
    // Bound and released again, to get a port on which nothing listens any more.
    NtpResponder gone("127.0.0.1", 0);
    closedPort = gone.port();
  }
  NtpQuery refused(NtpServer{"127.0.0.1", closedPort}, 2000ms);
  EXPECT_FALSE(WaitFor(refused).ok);

  // The top-level name "invalid" is reserved and never resolves, so this query ends in the lookup,
  // before it opens a socket.
  NtpQuery unresolved(NtpServer{"no-such-host.invalid", 123}, 2000ms);
  const NtpOutcome lookup = WaitFor(unresolved);
  EXPECT_FALSE(lookup.ok);
  EXPECT_NE(lookup.error.find("cannot resolve"), std::string::npos) << lookup.error;
}

TEST(NtpQuery, DroppingAQueryInFlightDoesNotWaitForIt) {
  NtpResponder silent("127.0.0.1", 0);
  silent.SetSilent(true);
  const auto begin = std::chrono::steady_clock::now();
  { NtpQuery query(NtpServer{"127.0.0.1", silent.port()}, 5000ms); }
  // The limit lies well below the query's 5 s time-out, so a destructor that waited for the
  // time-out would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 1s);
}

}  // namespace
}  // namespace leapgrid
