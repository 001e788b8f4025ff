/*
 * Sends mail to a local SMTP test server and checks how results come back. The fixture points
 * GameTools at the server's certificate file, and each test polls the returned object until it is
 * done. Good and bad credentials, unusable hosts and a malformed receiver must all end in a
 * callback and not in an exception from SendEmail.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/shared/email_send.h"
#include "app/shared/game_tools.h"
#include "platform/base/log.h"
#include "platform/net/testing/smtp_test_server.h"

namespace leapgrid {
namespace {

constexpr const char* kSender = "maker@example.com";
constexpr const char* kPassword = "secretcode";

// Polls as the frame loop does, one "frame" every 10 ms.
void PollUntilDone(EmailSend& send) {
  // Gives up after 3000 rounds, about 30 seconds of sleeping, so a stuck send fails the checks
  // that follow instead of hanging.
  for (int frame = 0; frame < 3000 && !send.Poll(); ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

class GameToolsMail : public ::testing::Test {
 protected:
  void SetUp() override { GameTools::mailCaFile = server.caFile().string(); }
  // The setting is static and would otherwise leak into later tests.
  void TearDown() override { GameTools::mailCaFile.clear(); }

  test::SmtpTestServer server{{true, kSender, kPassword}};
};

TEST_F(GameToolsMail, CallbacksRunOnThePollingThreadOnce) {
  log::ScopedCapture capture;
  const std::thread::id main = std::this_thread::get_id();
  struct Case {
    const char* password;
    bool sent;
  };
  for (const Case& c : {Case{kPassword, true}, Case{"wrongcode", false}}) {
    SCOPED_TRACE(c.password);
    // Without this, the success line of the first case would still be there when the second
    // expects none.
    capture.Clear();
    int successes = 0;
    int failures = 0;
    std::string reason;
    std::thread::id ranOn;
    std::unique_ptr<EmailSend> send = GameTools::SendEmail(
        server.address(), kSender, "player@example.com", c.password, "关卡推荐", "玩家：A(1)\n内容：Level 12",
        [&] {
          ++successes;
          ranOn = std::this_thread::get_id();
        },
        [&](const std::string& why) {
          ++failures;
          reason = why;
          ranOn = std::this_thread::get_id();
        });
    PollUntilDone(*send);
    ASSERT_TRUE(send->done());
    // This extra poll comes before the counters are checked, so a callback that ran twice would be
    // caught.
    EXPECT_TRUE(send->Poll()) << "done stays done";
    EXPECT_EQ(successes, c.sent ? 1 : 0);
    EXPECT_EQ(failures, c.sent ? 0 : 1);
    EXPECT_EQ(ranOn, main);
    // Neither the failure reason nor the log may reveal the password that was used.
    EXPECT_EQ(reason.find(c.password), std::string::npos) << reason;
    EXPECT_EQ(capture.Contains("send email success"), c.sent);
    EXPECT_FALSE(capture.Contains(c.password));
  }
  // The server outlives both cases, so one mail means the wrong password delivered nothing.
  ASSERT_EQ(server.mails().size(), 1u);
  EXPECT_EQ(server.mails()[0].user, kSender) << "the sender is the login";
}

TEST_F(GameToolsMail, BadSettingsFailThroughTheSameCallback) {
  // A path, a non-numeric port and an empty host. SendEmail must still return an object, and the
  // failure has to arrive through polling.
  for (const char* host : {"mail.example.com/path", "127.0.0.1:notaport", ""}) {
    SCOPED_TRACE(host);
    bool failed = false;
    std::unique_ptr<EmailSend> send =
        GameTools::SendEmail(host, kSender, "player@example.com", kPassword, "t", "b", nullptr,
                             [&](const std::string&) { failed = true; });
    PollUntilDone(*send);
    EXPECT_TRUE(failed);
  }
  bool failed = false;
  // The line break in the receiver could be read as a second SMTP command, so the send must fail
  // with no mail recorded.
  std::unique_ptr<EmailSend> send = GameTools::SendEmail(server.address(), kSender, "bad\r\nRCPT TO:<x@y>", kPassword,
                                                         "t", "b", nullptr, [&](const std::string&) { failed = true; });
  PollUntilDone(*send);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(server.mails().empty());
}

}  // namespace
}  // namespace leapgrid
