/*
 * Tests the mail code against SMTP servers started inside the test, covering delivery, refusals,
 * bad addresses and the worker-thread form. RelayTo() builds a relay that fits a given server, and
 * single tests then spoil one part of it, such as the password, the authority file or the port.
 * What the servers recorded is compared with what the sender reported, so a refused mail must be
 * missing on the server as well as failed at the caller. The message format is checked without a
 * server, directly on the result of BuildMessage().
 */
#include "platform/net/smtp_mail.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/base/base64.h"
#include "platform/net/loopback_test_servers.h"
#include "platform/net/testing/smtp_test_server.h"

namespace leapgrid {
namespace {

using test::SmtpTestServer;
using test::SmtpTestServerOptions;

constexpr const char* kUser = "maker@example.com";
constexpr const char* kPassword = "secretcode";

smtp::Mail SampleMail() { return {"maker@example.com", "player@example.com", "Level 12", "Try this one"}; }

// Trusts the server's own authority file, since its certificate is not one the system's
// authorities would vouch for. Passing another password gives a relay that fails only at the
// login.
smtp::Relay RelayTo(const SmtpTestServer& server, const std::string& password = kPassword) {
  smtp::Relay relay = smtp::Relay::At(server.address());
  relay.user = kUser;
  relay.password = password;
  relay.caFile = server.caFile().string();
  return relay;
}

TEST(SmtpMail, AMailTravelsOverTlsWithTheLogin) {
  SmtpTestServer server({true, kUser, kPassword});
  smtp::Mail mail = SampleMail();
  // SMTP ends a mail with a line holding a single dot and doubles leading dots, so this text would
  // suffer if it were sent or read back wrongly. It must return unchanged.
  mail.text = "line one\n.\n..two dots";
  smtp::Send(RelayTo(server), mail);
  ASSERT_TRUE(server.WaitForMails(1));
  const test::ReceivedMail received = server.mails().at(0);
  EXPECT_TRUE(received.overTls);
  EXPECT_EQ(received.user, kUser);
  EXPECT_EQ(received.from, "maker@example.com");
  EXPECT_EQ(received.to, std::vector<std::string>{"player@example.com"});
  EXPECT_NE(received.data.find("Subject: Level 12\r\n"), std::string::npos) << received.data;
  EXPECT_EQ(received.text(), mail.text);
  // STARTTLS has to show up in the unencrypted part of the talk, and the login and the sender must
  // not.
  const std::string clear = server.clearText();
  EXPECT_NE(clear.find("STARTTLS"), std::string::npos);
  EXPECT_EQ(clear.find("AUTH"), std::string::npos) << "the login waits for TLS";
  EXPECT_EQ(clear.find("MAIL FROM"), std::string::npos);
}

// Every way a send can fail is an error that names no password, and the
// server never took the mail.
TEST(SmtpMail, RefusalsReachTheCallerWithoutThePassword) {
  // Three servers, so that each refusal can be pinned to one cause: one as it should be, one that
  // offers no TLS, and one whose certificate the client is told not to trust.
  SmtpTestServer tls({true, kUser, kPassword});
  SmtpTestServer plain({false, kUser, kPassword});
  SmtpTestServer stranger({true, kUser, kPassword});
  int32_t closedPort = 0;
  {
    // Started only to learn a port that is closed again when the block ends.
    SmtpTestServer closed;
    closedPort = closed.port();
  }
  struct Case {
    const char* what;
    smtp::Relay relay;
    SmtpTestServer* server;
  };
  // Connects to one server with the authority file of another, so the certificate check has to
  // fail.
  smtp::Relay untrusted = RelayTo(stranger);
  untrusted.caFile = tls.caFile().string();
  smtp::Relay noServer = RelayTo(tls);
  noServer.port = closedPort;
  const Case cases[] = {
      {"wrong password", RelayTo(tls, "wrongcode"), &tls},
      {"no TLS offered", RelayTo(plain), &plain},
      {"certificate of another server", untrusted, &stranger},
      {"nothing listening", noServer, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    try {
      smtp::Send(c.relay, SampleMail());
    } catch (const smtp::MailError& e) {
      error = e.what();
    }
    // An empty text means that Send() returned without throwing, which no case here may do.
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find(kPassword), std::string::npos) << error;
    EXPECT_EQ(error.find("wrongcode"), std::string::npos) << error;
    // Null for the case in which no server runs.
    if (c.server) {
      EXPECT_TRUE(c.server->mails().empty());
    }
  }
  // Only the wrong password got as far as a login on this server; the case with the closed port
  // uses its settings but never reaches it.
  EXPECT_EQ(tls.refusedLogins(), 1);
  const std::string clear = plain.clearText();
  EXPECT_NE(clear.find("EHLO"), std::string::npos) << "the server was reached";
  EXPECT_EQ(clear.find("AUTH"), std::string::npos) << clear;
  EXPECT_EQ(clear.find("MAIL FROM"), std::string::npos) << clear;
}

TEST(SmtpMail, BadHostsAndPortsAreRefusedBeforeConnecting) {
  // No server is needed: Send() checks the host before it creates a connection handle. "host:25"
  // is refused because the port belongs in its own field.
  for (const char* host : {"", "mail.example.com/path", "a b", "user@host", "host:25"}) {
    smtp::Relay relay;
    relay.host = host;
    EXPECT_THROW(smtp::Send(relay, SampleMail()), smtp::MailError) << host;
  }
  EXPECT_EQ(smtp::Relay::At("mail.example.com").port, smtp::kPort);
  EXPECT_EQ(smtp::Relay::At("mail.example.com").host, "mail.example.com");
  EXPECT_EQ(smtp::Relay::At("127.0.0.1:2525").port, 2525);
  // "host:25x" leaves an x unread, while 0, 65536 and -1 parse as numbers and fail the range
  // check.
  for (const char* address : {"host:", "host:0", "host:65536", "host:25x", "host:-1"}) {
    EXPECT_THROW(smtp::Relay::At(address), smtp::MailError) << address;
  }
}

TEST(SmtpMail, MessageKeepsTheTitleOnOneHeaderLineAndTheBodyInBase64) {
  smtp::Mail mail = SampleMail();
  // Written as it stands, this title would add a Bcc header. Its "\r\n" becomes two blanks, so the
  // rest stays part of the subject.
  mail.title = "Hello\r\nBcc: someone@example.com";
  mail.text = "第一行\n.\nend";
  const std::string message = smtp::BuildMessage(mail);
  EXPECT_TRUE(message.starts_with("Date: ")) << message;
  EXPECT_NE(message.find(" +0000\r\nFrom: <maker@example.com>\r\nTo: <player@example.com>\r\n"), std::string::npos)
      << message;
  EXPECT_NE(message.find("\r\nSubject: Hello  Bcc: someone@example.com\r\n"), std::string::npos) << message;
  EXPECT_EQ(message.find("\r\nBcc:"), std::string::npos);
  EXPECT_EQ(test::ReceivedMail::BodyText(message), mail.text);

  // Not ASCII, so the subject must become a single encoded word holding the title's UTF-8 bytes in
  // Base64.
  mail.title = "关卡推荐";
  EXPECT_NE(smtp::BuildMessage(mail).find("Subject: =?UTF-8?B?" + Base64Encode(std::span(
                                              reinterpret_cast<const uint8_t*>(mail.title.data()), mail.title.size())) +
                                          "?=\r\n"),
            std::string::npos);

  // Each address breaks one rule of the check: empty, a blank, a closing bracket with a line break
  // that would start a new header, and brackets already in place.
  for (const char* address : {"", "a b@example.com", "a@example.com>\r\nX: y", "<a@example.com>"}) {
    mail.receiver = address;
    EXPECT_THROW(smtp::BuildMessage(mail), smtp::MailError) << address;
  }
}

std::optional<smtp::SendOutcome> WaitFor(smtp::MailSend& send) {
  // 3000 rounds of 10 ms allow at least 30 s. Running out gives nullopt, which the callers catch
  // with ASSERT_TRUE.
  for (int i = 0; i < 3000; ++i) {
    if (std::optional<smtp::SendOutcome> outcome = send.Poll()) return outcome;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

TEST(MailSend, RunsOffTheCallersThreadAndHandsTheOutcomeOverOnce) {
  SmtpTestServer server({true, kUser, kPassword});
  // Both sends are under way at once against the same server, so neither outcome may end up with
  // the other.
  smtp::MailSend good(RelayTo(server), SampleMail());
  smtp::MailSend refused(RelayTo(server, "wrongcode"), SampleMail());
  const std::optional<smtp::SendOutcome> sent = WaitFor(good);
  ASSERT_TRUE(sent);
  EXPECT_TRUE(sent->sent) << sent->error;
  EXPECT_FALSE(good.Poll()) << "the outcome is handed over once";
  const std::optional<smtp::SendOutcome> failed = WaitFor(refused);
  ASSERT_TRUE(failed);
  EXPECT_FALSE(failed->sent);
  // The word comes from the message Send() composes around libcurl's reason.
  EXPECT_NE(failed->error.find("failed"), std::string::npos) << failed->error;
  EXPECT_EQ(failed->error.find("wrongcode"), std::string::npos);
  // The refused send must leave no mail behind, so only the good one is counted.
  EXPECT_EQ(server.mails().size(), 1u);
}

TEST(MailSend, StartingNeverWaitsForTheServerAndDroppingCancels) {
  // A server that takes the connection and never greets: the send hangs in
  // the worker, the caller does not.
  test::SilentServer silent;
  smtp::Relay relay;
  relay.host = "127.0.0.1";
  relay.port = silent.port();
  // Declared after the server and so destroyed before it. The destructor cancels and joins;
  // without the cancel the join would last until the 100 s time-out of the transfer.
  smtp::MailSend send(relay, SampleMail());
  EXPECT_FALSE(send.Poll());
}

}  // namespace
}  // namespace leapgrid
