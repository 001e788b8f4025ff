/*
 * Turns the mail options of a command line into settings for an SMTP relay, or into none. AddTo
 * binds the options to the fields of one MailOptions object, so that object has to outlive the
 * parse, and Settings gives a meaningful answer only after it. Settings checks how the values fit
 * together and throws std::runtime_error when they do not.
 */
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "services/app/commands.h"
#include "services/backend/backend_store.h"

namespace leapgrid::services::app {

namespace {

// Binary mode keeps a carriage return in the text, so a file with CRLF line ends needs it cut off
// by hand. An empty file gives an empty password, which Settings judges together with the user
// name.
std::string ReadPassword(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the mail password file " + file.string());
  std::string password;
  std::getline(in, password);
  if (!password.empty() && password.back() == '\r') password.pop_back();
  return password;
}

}  // namespace

void MailOptions::AddTo(CLI::App& command) {
  command.add_option("--mail-relay", relay,
                     "SMTP relay for the backend's mails, HOST or HOST:PORT (STARTTLS required; default port 25). "
                     "Without one, mails are written to DATA-DIR/outbox");
  command.add_option("--mail-user", user, "Login name at the relay (none: send without a login)");
  command.add_option("--mail-password-file", passwordFile,
                     std::string("File whose first line is the relay password (else the environment variable ") +
                         kPasswordEnvironment + ")");
  command.add_option("--mail-sender", sender, "From address of the backend's mails (needed with --mail-relay)");
  command.add_option("--mail-ca-file", caFile,
                     "PEM file of the authorities the relay's certificate is checked against (default: the system's)");
}

std::optional<backend::MailRelaySettings> MailOptions::Settings() const {
  if (relay.empty()) {
    // The password's environment variable is left out of this check, so it may stay set while no
    // relay is in use.
    if (!user.empty() || !passwordFile.empty() || !sender.empty() || !caFile.empty()) {
      throw std::runtime_error("the mail options need --mail-relay");
    }
    return std::nullopt;
  }
  backend::MailRelaySettings settings;
  try {
    settings.relay = smtp::Relay::At(relay);
  } catch (const smtp::MailError& e) {
    // A bad relay address reaches the caller as the same exception type as the other option
    // errors.
    throw std::runtime_error(e.what());
  }
  if (!backend::IsEmailAddress(sender)) throw std::runtime_error("--mail-relay needs --mail-sender ADDRESS");
  settings.sender = sender;
  settings.relay.user = user;
  settings.relay.caFile = caFile.string();
  const char* fromEnvironment = std::getenv(kPasswordEnvironment);
  // The file wins over the environment variable; the variable counts only when no file is named.
  if (!passwordFile.empty()) {
    settings.relay.password = ReadPassword(passwordFile);
  } else if (fromEnvironment != nullptr) {
    settings.relay.password = fromEnvironment;
  }
  // True when exactly one of the two is there: user "bob" with an empty password compares false
  // with true and throws, as does a password without a user. Neither means sending without a
  // login.
  if (user.empty() != settings.relay.password.empty()) {
    throw std::runtime_error(std::string("a relay login needs both --mail-user and a password (--mail-password-file or ") +
                             kPasswordEnvironment + ")");
  }
  return settings;
}

}  // namespace leapgrid::services::app
