#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "app/shared/game_tools.h"
#include "app/shared/smtp_mail.h"
#include "platform/base/base64.h"
#include "platform/base/log.h"

namespace leapgrid {
namespace {

// A mail server on 127.0.0.1 that takes logins without ever offering TLS and
// records everything it is sent.
class PlainSmtpServer {
 public:
  PlainSmtpServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), length), 0);
    EXPECT_EQ(listen(listener_, 1), 0);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~PlainSmtpServer() {
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    thread_.join();
  }
  int32_t port() const { return port_; }
  std::string received() {
    thread_.join();
    thread_ = std::thread([] {});
    return received_;
  }

 private:
  void Say(int client, const char* line) { (void)!write(client, line, strlen(line)); }
  void Serve() {
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    Say(client, "220 plain ESMTP\r\n");
    std::string pending;
    char buffer[512];
    for (;;) {
      const ssize_t n = read(client, buffer, sizeof buffer);
      if (n <= 0) break;
      received_.append(buffer, static_cast<size_t>(n));
      pending.append(buffer, static_cast<size_t>(n));
      size_t end;
      while ((end = pending.find("\r\n")) != std::string::npos) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 2);
        if (line.starts_with("EHLO")) {
          Say(client, "250-plain\r\n250 AUTH PLAIN LOGIN\r\n");
        } else if (line.starts_with("QUIT")) {
          Say(client, "221 bye\r\n");
        } else {
          Say(client, "250 ok\r\n");
        }
      }
    }
    close(client);
  }

  int listener_ = -1;
  int32_t port_ = 0;
  std::thread thread_;
  std::string received_;
};

smtp::Mail SampleMail() { return {"maker@example.com", "player@example.com", "Level 12", "Try this one"}; }

TEST(SmtpMail, AServerWithoutTlsNeverSeesTheLogin) {
  PlainSmtpServer server;
  EXPECT_THROW(smtp::Send("127.0.0.1", server.port(), "secretcode", SampleMail()), smtp::MailError);
  const std::string received = server.received();
  EXPECT_NE(received.find("EHLO"), std::string::npos) << "the server was reached";
  EXPECT_EQ(received.find("AUTH"), std::string::npos) << received;
  EXPECT_EQ(received.find("MAIL FROM"), std::string::npos) << received;
  EXPECT_EQ(received.find("secretcode"), std::string::npos);
}

TEST(SmtpMail, FailuresReachTheCallerWithoutThePassword) {
  // A port nothing listens on: bind one, note it, close it.
  int32_t port = 0;
  {
    PlainSmtpServer closed;
    port = closed.port();
  }
  log::ScopedCapture capture;
  bool succeeded = false;
  try {
    smtp::Send("127.0.0.1", port, "secretcode", SampleMail());
    succeeded = true;
  } catch (const smtp::MailError& error) {
    EXPECT_EQ(std::string(error.what()).find("secretcode"), std::string::npos);
  }
  EXPECT_FALSE(succeeded);
  EXPECT_FALSE(capture.Contains("secretcode"));

  for (const char* host : {"", "mail.example.com/path", "a b", "user@host"}) {
    EXPECT_THROW(smtp::Send(host, smtp::kPort, "x", SampleMail()), smtp::MailError) << host;
  }
}

TEST(GameToolsMail, SendEmailRaisesFailuresAndRunsNoCallback) {
  log::ScopedCapture capture;
  bool called = false;
  EXPECT_THROW(GameTools::SendEmail("mail.example.com", "maker@example.com", "bad\r\nRCPT TO:<x@y>", "secretcode",
                                    "t", "b", [&] { called = true; }),
               smtp::MailError);
  EXPECT_FALSE(called);
  EXPECT_FALSE(capture.Contains("send email success"));
  EXPECT_FALSE(capture.Contains("secretcode"));
}

TEST(SmtpMail, MessageKeepsTheTitleOnOneHeaderLineAndTheBodyInBase64) {
  smtp::Mail mail = SampleMail();
  mail.title = "Hello\r\nBcc: someone@example.com";
  mail.text = "第一行\n.\nend";
  const std::string message = smtp::BuildMessage(mail);
  EXPECT_TRUE(message.starts_with("Date: ")) << message;
  EXPECT_NE(message.find(" +0000\r\nFrom: <maker@example.com>\r\nTo: <player@example.com>\r\n"), std::string::npos)
      << message;
  EXPECT_NE(message.find("\r\nSubject: Hello  Bcc: someone@example.com\r\n"), std::string::npos) << message;
  EXPECT_EQ(message.find("\r\nBcc:"), std::string::npos);
  const size_t body = message.find("\r\n\r\n");
  ASSERT_NE(body, std::string::npos);
  std::string encoded = message.substr(body + 4);
  const std::vector<uint8_t> bytes = Base64Decode(encoded);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), mail.text);

  mail.title = "关卡推荐";
  EXPECT_NE(smtp::BuildMessage(mail).find("Subject: =?UTF-8?B?" + Base64Encode(std::span(
                                              reinterpret_cast<const uint8_t*>(mail.title.data()), mail.title.size())) +
                                          "?=\r\n"),
            std::string::npos);

  for (const char* address : {"", "a b@example.com", "a@example.com>\r\nX: y", "<a@example.com>"}) {
    mail.receiver = address;
    EXPECT_THROW(smtp::BuildMessage(mail), smtp::MailError) << address;
  }
}

}  // namespace
}  // namespace leapgrid
