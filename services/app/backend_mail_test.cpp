// The backend's recovery mails through a mail relay with TLS (a test server
// in this process), and what happens when the relay will not take them.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/testing/smtp_test_server.h"
#include "services/app/backend_server_fixture.h"
#include "services/backend/mail_outbox.h"

namespace leapgrid::services::testing {
namespace {

// Follows a recovery mail from the player's request to the relay or, if the relay will not do, to
// the outbox folder. The relay is created first, because its address and certificate file are
// options of the service that StartWithRelay then launches. Results are read from the mails the
// relay received, the outbox and the service's log, which must name the outcome without showing
// secrets. The last test runs the serve command with unusable relay options and expects it to
// fail.
constexpr const char* kRelayUser = "backend@example.com";
constexpr const char* kRelayPassword = "relay-secret-7";

class BackendMailTest : public BackendServerTest {
 protected:
  // Left empty so that the inherited SetUp does not run: a test starts the service itself once it
  // has a relay, or not at all.
  void SetUp() override {}

  // `serve` with the relay of `server`, logging in with `password`.
  void StartWithRelay(const test::SmtpTestServer& server, const std::string& password) {
    const std::filesystem::path file = storage.dataDir() / "relay-password";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the service reads it. The line break must not count as part of the password, or the relay's
    // login would fail.
    std::ofstream(file) << password << "\n";
    Start({"--mail-relay", server.address(), "--mail-user", kRelayUser, "--mail-password-file", file.string(),
           "--mail-sender", "noreply@example.com", "--mail-ca-file", server.caFile().string()});
  }
  // The answer is 200 with or without an account for the address, so it says nothing about a mail;
  // callers check that elsewhere.
  void AskForReset(const std::string& email) {
    const Answer answer = Post("/v1/account/recovery-email", {{"email", email}, {"titleId", "Leapgrid"}});
    EXPECT_EQ(answer.status, 200) << answer.body;
  }
  // Polls because the mail may be handled after the request was answered. 600 rounds of 50 ms give
  // it about 30 seconds; after that the empty list makes the caller's size check fail.
  std::vector<backend::OutboxEntry> WaitForOutbox() {
    for (int i = 0; i < 600; ++i) {
      std::vector<backend::OutboxEntry> entries = backend::ListOutbox(storage.dataDir() / "outbox");
      if (!entries.empty()) return entries;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
  }
};

TEST_F(BackendMailTest, AResetLinkTravelsThroughTheRelayOverTls) {
  test::SmtpTestServer relay({true, kRelayUser, kRelayPassword});
  StartWithRelay(relay, kRelayPassword);
  const Player player = LogIn("phone");
  AttachPassword(player, "player@example.com", "secret-1");
  AskForReset("nobody@example.com");
  AskForReset("Player@Example.com");

  ASSERT_TRUE(relay.WaitForMails(1));
  const std::vector<test::ReceivedMail> mails = relay.mails();
  ASSERT_EQ(mails.size(), 1u) << "no mail for an address without an account";
  EXPECT_TRUE(mails[0].overTls);
  EXPECT_EQ(mails[0].user, kRelayUser);
  EXPECT_EQ(mails[0].from, "noreply@example.com");
  // The mail goes to the address as typed in the request, not as it was attached to the account.
  EXPECT_EQ(mails[0].to, std::vector<std::string>{"Player@Example.com"});
  const std::string body = mails[0].text();
  const size_t at = body.find("/v1/reset-password?token=");
  ASSERT_NE(at, std::string::npos) << body;
  // The path searched for is 25 characters long; the token is the 64 characters after it.
  const std::string token = body.substr(at + 25, 64);

  httplib::Client http("127.0.0.1", service->backendPort());
  const auto reset = http.Post("/v1/reset-password",
                               httplib::Params{{"token", token}, {"password", "secret-2"}, {"repeat", "secret-2"}});
  ASSERT_TRUE(reset);
  EXPECT_EQ(reset->status, 200);
  EXPECT_EQ(Post("/v1/login/email", {{"email", "player@example.com"}, {"password", "secret-2"}}).status, 200);

  EXPECT_TRUE(backend::ListOutbox(storage.dataDir() / "outbox").empty()) << "the relay took it";
  const std::string log = service->Log();
  EXPECT_NE(log.find("mail through smtp://127.0.0.1:"), std::string::npos) << log;
  // The log may say where the mail went, but neither the relay's password nor the token, which
  // would be enough to set a new password.
  EXPECT_EQ(log.find(kRelayPassword), std::string::npos) << log;
  EXPECT_EQ(log.find(token), std::string::npos) << log;
}

// A relay that refuses the login or offers no TLS never gets the mail (nor,
// without TLS, the login); the mail waits in the outbox and the log says why.
TEST_F(BackendMailTest, AMailTheRelayRefusesIsKeptInTheOutbox) {
  // Each round has its own device and address because both share one storage, where an address can
  // belong to one account only.
  struct Case {
    const char* what;
    bool offerTls;
    const char* password;
    const char* device;
    const char* email;
  };
  for (const Case& c : {Case{"wrong password", true, "not-the-password", "phone", "one@example.com"},
                        Case{"no TLS", false, kRelayPassword, "tablet", "two@example.com"}}) {
    SCOPED_TRACE(c.what);
    // Clears the mail of the round before, so that the count of one below is this round's.
    std::filesystem::remove_all(storage.dataDir() / "outbox");
    test::SmtpTestServer relay({c.offerTls, kRelayUser, kRelayPassword});
    StartWithRelay(relay, c.password);
    const Player player = LogIn(c.device);
    AttachPassword(player, c.email, "secret-1");
    AskForReset(c.email);

    const std::vector<backend::OutboxEntry> kept = WaitForOutbox();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].to, c.email);
    EXPECT_TRUE(relay.mails().empty());
    // The relay's unencrypted traffic must show no login command: with TLS the login comes after
    // encryption starts, without TLS it is not sent.
    EXPECT_EQ(relay.clearText().find("AUTH"), std::string::npos);
    const std::string log = service->Log();
    EXPECT_NE(log.find("kept in"), std::string::npos) << log;
    // In the first round the password sent differs from the relay's own, so the log is searched
    // for both.
    EXPECT_EQ(log.find(c.password), std::string::npos) << log;
    EXPECT_EQ(log.find(kRelayPassword), std::string::npos) << log;
    // Stops the service while its relay still exists, and before the next round starts another on
    // the same storage.
    service.reset();
  }
}

TEST_F(BackendMailTest, IncompleteRelaySettingsStopTheServiceAtStart) {
  // The file is real and readable, so the rows that name it must fail for their other options.
  const std::string file = (storage.dataDir() / "relay-password").string();
  std::ofstream(file) << kRelayPassword << "\n";
  const std::vector<std::vector<std::string>> cases = {
      {"--mail-relay", "127.0.0.1:2525"},                                                  // no sender
      {"--mail-relay", "127.0.0.1:2525", "--mail-sender", "not an address"},
      {"--mail-relay", "127.0.0.1:port", "--mail-sender", "noreply@example.com"},
      {"--mail-relay", "127.0.0.1", "--mail-sender", "noreply@example.com", "--mail-user", kRelayUser},  // no password
      {"--mail-relay", "127.0.0.1", "--mail-sender", "noreply@example.com", "--mail-password-file", file},  // no user
      {"--mail-relay", "127.0.0.1", "--mail-sender", "noreply@example.com", "--mail-user", kRelayUser,
       "--mail-password-file", (storage.dataDir() / "missing").string()},
      {"--mail-user", kRelayUser, "--mail-password-file", file},  // no relay
      {"--mail-relay", "127.0.0.1", "--mail-password", kRelayPassword},  // never on the command line
  };
  for (const std::vector<std::string>& options : cases) {
    // Port 0 asks for a free port, so a failure cannot come from a port in use.
    std::vector<std::string> arguments{"serve", "--levels-port", "0", "--stats-port", "0", "--backend-port", "0",
                                       "--ntp-port", "0"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    EXPECT_NE(Command(arguments), 0) << options[1];
  }
}

}  // namespace
}  // namespace leapgrid::services::testing
