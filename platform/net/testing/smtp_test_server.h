// SmtpTestServer: a mail server on 127.0.0.1 and a free port for tests, with
// STARTTLS on a certificate made when it starts (for "localhost" and
// 127.0.0.1, its PEM in caFile() for the client to trust).
//
// It speaks enough ESMTP for one client at a time: EHLO, STARTTLS, AUTH
// PLAIN and LOGIN, MAIL, RCPT, DATA, RSET, NOOP, QUIT. With TLS offered it
// refuses AUTH and MAIL before STARTTLS; with a login configured it refuses
// MAIL before a good AUTH. Without TLS it offers AUTH in the clear, so a
// test can see whether a client would send its login unprotected
// (clearText() is everything clients sent before TLS).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace leapgrid::test {

struct SmtpTestServerOptions {
  bool offerTls = true;
  // Empty: mail is taken without a login.
  std::string user;
  std::string password;
};

struct ReceivedMail {
  std::string user;  // who logged in, empty without a login
  std::string from;
  std::vector<std::string> to;
  std::string data;  // the message as sent, dot-stuffing undone
  bool overTls = false;

  // The body after the headers, Base64 undone (how our senders write it).
  std::string text() const { return BodyText(data); }
  static std::string BodyText(const std::string& message);
};

class SmtpTestServer {
 public:
  explicit SmtpTestServer(SmtpTestServerOptions options = {});
  ~SmtpTestServer();
  SmtpTestServer(const SmtpTestServer&) = delete;
  SmtpTestServer& operator=(const SmtpTestServer&) = delete;

  int port() const { return port_; }
  // "127.0.0.1:<port>".
  std::string address() const;
  const std::filesystem::path& caFile() const { return caFile_; }

  // Waits until `count` mails have arrived (or `timeout` passed); true when they have.
  bool WaitForMails(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(30));
  std::vector<ReceivedMail> mails();
  std::string clearText();
  int refusedLogins();

 private:
  struct Tls;
  class Connection;
  void Serve();
  void Talk(int client);

  SmtpTestServerOptions options_;
  std::unique_ptr<Tls> tls_;
  std::filesystem::path caFile_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<ReceivedMail> mails_;
  std::string clearText_;
  int refusedLogins_ = 0;
  std::thread thread_;
};

}  // namespace leapgrid::test
