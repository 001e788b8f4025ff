/*
 * Exercises MailDelivery with a temporary outbox folder, alone or together with an SMTP test
 * server that demands a login. The relay tests put the delivery in an inner scope, because its
 * destructor joins the worker and so settles where each mail ended up before the final checks.
 */
#include "services/backend/mail_delivery.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/testing/smtp_test_server.h"
#include "platform/store/scoped_temp_folder.h"

namespace leapgrid::services::backend {
namespace {

constexpr const char* kUser = "backend@example.com";
constexpr const char* kPassword = "relay-secret-7";

// The default password is the one the server expects; another one makes the relay login fail.
MailRelaySettings RelayOf(const test::SmtpTestServer& server, const std::string& password = kPassword) {
  MailRelaySettings settings;
  settings.relay = smtp::Relay::At(server.address());
  settings.relay.user = kUser;
  settings.relay.password = password;
  settings.relay.caFile = server.caFile().string();
  settings.sender = "noreply@example.com";
  return settings;
}

// The body has a line with a lone dot, which ends a message in SMTP, so it shows whether such text
// arrives whole.
Mail ResetMailTo(const std::string& to) { return {to, "Leapgrid: reset your password", "link\r\n.\r\nend"}; }

// Polls up to 600 times with 50 ms between, about 30 s, then returns what is there so that the
// caller's size check fails with the real count.
std::vector<OutboxEntry> WaitForOutbox(const std::filesystem::path& folder, size_t count) {
  for (int i = 0; i < 600; ++i) {
    std::vector<OutboxEntry> entries = ListOutbox(folder);
    if (entries.size() >= count) return entries;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return ListOutbox(folder);
}

TEST(MailDelivery, WithoutARelayEachMailIsAnOutboxFileAtOnce) {
  ScopedTempFolder folder("leapgrid-mail");
  MailDelivery delivery(folder.path() / "outbox", std::nullopt);
  delivery.Deliver(ResetMailTo("one@example.com"));
  delivery.Deliver(ResetMailTo("two@example.com"));
  // No wait is needed: without a relay, Deliver() has written the file when it returns.
  const std::vector<OutboxEntry> entries = ListOutbox(folder.path() / "outbox");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].to, "one@example.com");
  EXPECT_EQ(entries[1].subject, "Leapgrid: reset your password");
}

TEST(MailDelivery, TheRelayGetsEveryMailInOrderOverTls) {
  ScopedTempFolder folder("leapgrid-mail");
  test::SmtpTestServer relay({true, kUser, kPassword});
  {
    MailDelivery delivery(folder.path() / "outbox", RelayOf(relay));
    for (const char* to : {"one@example.com", "two@example.com", "three@example.com"}) delivery.Deliver(ResetMailTo(to));
    // Has to come before the scope ends, since the destructor would send mails still queued to the
    // outbox instead of the relay.
    ASSERT_TRUE(relay.WaitForMails(3));
  }
  const std::vector<test::ReceivedMail> mails = relay.mails();
  ASSERT_EQ(mails.size(), 3u);
  EXPECT_EQ(mails[0].to, std::vector<std::string>{"one@example.com"});
  EXPECT_EQ(mails[2].to, std::vector<std::string>{"three@example.com"});
  EXPECT_EQ(mails[1].from, "noreply@example.com");
  EXPECT_TRUE(mails[1].overTls);
  EXPECT_EQ(mails[1].text(), "link\r\n.\r\nend");
  EXPECT_TRUE(ListOutbox(folder.path() / "outbox").empty());
}

// Nothing is lost: a mail the relay refuses, and one still queued when the
// service stops, end up in the outbox.
TEST(MailDelivery, WhatTheRelayDoesNotTakeIsKeptInTheOutbox) {
  ScopedTempFolder folder("leapgrid-mail");
  test::SmtpTestServer relay({true, kUser, kPassword});
  {
    MailDelivery delivery(folder.path() / "outbox", RelayOf(relay, "wrong"));
    delivery.Deliver(ResetMailTo("refused@example.com"));
    // The refused mail gets three tries with pauses of 1 s and 2 s before its file appears.
    // Waiting for it here gives it the earliest file name, so it is kept[0] below.
    ASSERT_EQ(WaitForOutbox(folder.path() / "outbox", 1).size(), 1u);
    delivery.Deliver(ResetMailTo("queued-1@example.com"));
    delivery.Deliver(ResetMailTo("queued-2@example.com"));
  }
  const std::vector<OutboxEntry> kept = ListOutbox(folder.path() / "outbox");
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].to, "refused@example.com");
  EXPECT_TRUE(relay.mails().empty());
  // Only a lower bound, as the stop may come before or during a try for the queued mails.
  EXPECT_GE(relay.refusedLogins(), 1);
}

}  // namespace
}  // namespace leapgrid::services::backend
