// Plain-text mail over SMTP with TLS, for the game's mails and the services'.
//
// The connection must switch to TLS (STARTTLS) before the login, and the
// server's certificate and name are checked (against the system's
// authorities, or the ones of `Relay::caFile`), so a password never crosses
// the network in the clear. Send() blocks its thread until the server has
// answered (at most kTimeoutSeconds); MailSend runs it on a worker thread
// for a caller that must not wait, such as the frame loop.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace leapgrid::smtp {

// The standard SMTP port.
inline constexpr int32_t kPort = 25;
inline constexpr long kTimeoutSeconds = 100;

// A mail that could not be sent: bad address, no connection, no TLS, a
// refused login or a refused mail. The message never holds the password.
class MailError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Mail {
  std::string sender;
  std::string receiver;
  std::string title;
  std::string text;
};

// The server a mail goes through and how to log in there.
struct Relay {
  std::string host;
  int32_t port = kPort;
  // Empty: no login (a relay that takes mail from this machine without one).
  std::string user;
  std::string password;
  // A PEM file of the authorities to trust instead of the system's (a
  // private relay, or a test server's certificate made at test time).
  std::string caFile;

  // "host" (the standard port) or "host:port". Throws MailError for a bad port.
  static Relay At(std::string_view address);
};

// The message as sent: headers, then the UTF-8 body in Base64. Line breaks in
// the title become blanks, so the title cannot add headers. Throws MailError
// for an address that is empty or holds blanks, line breaks or angle brackets.
std::string BuildMessage(const Mail& mail);

// Sends `mail` through `relay`. Throws MailError when anything fails. A set
// `cancel` ends the transfer early (as a failure) while the mail is not yet
// fully handed to the server; after that the send runs to the server's answer.
void Send(const Relay& relay, const Mail& mail, const std::atomic<bool>* cancel = nullptr);

struct SendOutcome {
  bool sent = false;
  std::string error;  // why not, when not sent (never the password)
};

// One Send on a worker thread. The owner takes the outcome with Poll() on its
// own thread. Dropping a send still running cancels it and waits for the
// worker: about a second at most, or until the server answers when the whole
// mail had been handed over already.
class MailSend {
 public:
  MailSend(Relay relay, Mail mail);
  ~MailSend();
  MailSend(const MailSend&) = delete;
  MailSend& operator=(const MailSend&) = delete;

  // The outcome once the send has ended, nullopt while it runs. Returns the
  // outcome once; later calls return nullopt.
  std::optional<SendOutcome> Poll();

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::thread worker_;
};

}  // namespace leapgrid::smtp
