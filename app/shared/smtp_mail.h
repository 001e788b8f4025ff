// One plain-text mail sent over SMTP with TLS, for GameTools::SendEmail.
//
// The connection must switch to TLS (STARTTLS) before the login, and the
// server's certificate is checked by the system's normal rules, so the
// password never crosses the network in the clear. The call blocks the
// calling thread until the server has answered (at most kTimeoutSeconds).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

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
  std::string sender;    // also the login name
  std::string receiver;
  std::string title;
  std::string text;
};

// The message as sent: headers, then the UTF-8 body in Base64. Line breaks in
// the title become blanks, so the title cannot add headers. Throws MailError
// for an address that is empty or holds blanks, line breaks or angle brackets.
std::string BuildMessage(const Mail& mail);

// Sends `mail` through `host`:`port`, logging in as the sender. Throws
// MailError when anything fails.
void Send(std::string_view host, int32_t port, std::string_view password, const Mail& mail);

}  // namespace leapgrid::smtp
