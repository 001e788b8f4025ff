/*
 * Runs a small SMTP server on a background thread so that a test can send real mail to it and then
 * look at what arrived. The constructor makes a key and a certificate, binds a loopback port,
 * writes the certificate to a file and only then starts the thread. Serve takes clients one after
 * another, and Talk answers their commands through a Connection, which hides whether bytes go over
 * the plain socket or TLS. Received mails, clear-text bytes and the count of refused logins are
 * shared with the test's thread, so both sides touch them under mutex_.
 */
#include "platform/net/testing/smtp_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "platform/base/base64.h"

namespace leapgrid::test {

namespace {

// The free function is a template argument, so the deleter holds no data and needs no argument
// when a handle is made.
template <auto Free>
struct Deleter {
  template <typename T>
  void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509_free>>;
using ContextPtr = std::unique_ptr<SSL_CTX, Deleter<SSL_CTX_free>>;
using SslPtr = std::unique_ptr<SSL, Deleter<SSL_free>>;

void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("smtp test server: ") + what);
}

// Builds one extension from OpenSSL's text form and appends it (-1 is the end). The certificate is
// both issuer and subject in the context because it signs itself. X509_add_ext stores a copy, so
// the extension is freed here.
void AddExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  Require(extension != nullptr && X509_add_ext(cert, extension, -1) == 1, "certificate extension");
  X509_EXTENSION_free(extension);
}

// A self-signed certificate for localhost and 127.0.0.1, valid for a day.
CertPtr MakeCertificate(EVP_PKEY* key) {
  CertPtr cert(X509_new());
  Require(cert != nullptr, "certificate");
  // Versions count from zero: 2 means X.509 v3, which extensions need.
  X509_set_version(cert.get(), 2);
  uint32_t serial = 0;
  RAND_bytes(reinterpret_cast<unsigned char*>(&serial), sizeof serial);
  // The mask keeps the serial within 31 bits, so it is not negative even where long has 32 bits.
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), static_cast<long>(serial & 0x7fffffff));
  // Starting a minute in the past keeps the certificate valid for a clock that is slightly behind.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);
  AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
  // The hash is taken from the certificate's public key, so X509_set_pubkey must have run before.
  AddExtension(cert.get(), NID_subject_key_identifier, "hash");
  AddExtension(cert.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
  // The signature covers the fields set above, so it comes last. X509_sign returns the signature's
  // length, not 1.
  Require(X509_sign(cert.get(), key, EVP_sha256()) > 0, "signing the certificate");
  return cert;
}

// Turns bad Base64 into an empty string. During a login, an exception let out of here would leave
// the server thread's function and end the process.
std::string Decode(std::string_view base64) {
  try {
    const std::vector<uint8_t> bytes = Base64Decode(base64);
    return std::string(bytes.begin(), bytes.end());
  } catch (const Base64Error&) {
    return {};
  }
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// "<a@b>" out of "MAIL FROM:<a@b> SIZE=1" (the text after the colon).
std::string AngleAddress(std::string_view line) {
  const size_t open = line.find('<');
  const size_t close = line.find('>', open);
  if (open == std::string_view::npos || close == std::string_view::npos) return {};
  // In "MAIL FROM:<a@b>" open is 10 and close is 14, so the 3 characters from 11 are taken.
  return std::string(line.substr(open + 1, close - open - 1));
}

}  // namespace

// The first blank line ends the headers, and the 4 skips its two CRLFs. A message without one, or
// with a body that fails to decode, gives an empty string.
std::string ReceivedMail::BodyText(const std::string& message) {
  const size_t body = message.find("\r\n\r\n");
  return body == std::string::npos ? std::string() : Decode(message.substr(body + 4));
}

struct SmtpTestServer::Tls {
  KeyPtr key;
  CertPtr cert;
  ContextPtr context;
};

// One client: lines in and out, in the clear until STARTTLS, then over TLS.
class SmtpTestServer::Connection {
 public:
  Connection(int fd, SmtpTestServer& server) : fd_(fd), server_(server) {}
  ~Connection() {
    // The TLS close message is written through fd_, so it has to go out before the descriptor is
    // closed.
    if (ssl_) SSL_shutdown(ssl_.get());
    ::close(fd_);
  }

  bool overTls() const { return ssl_ != nullptr; }

  void Say(std::string_view line) {
    const std::string text = std::string(line) + "\r\n";
    if (ssl_) {
      SSL_write(ssl_.get(), text.data(), static_cast<int>(text.size()));
    } else {
      (void)!::write(fd_, text.data(), text.size());
    }
  }

  // The next line without its CRLF; false when the client has gone.
  bool ReadLine(std::string& line) {
    // Bytes past the first CRLF stay in pending_ for the next call: "NOOP\r\nQUIT\r\n" from one
    // read gives two lines. A CRLF split over two reads is found once its second half is appended.
    for (;;) {
      const size_t end = pending_.find("\r\n");
      if (end != std::string::npos) {
        line = pending_.substr(0, end);
        pending_.erase(0, end + 2);
        return true;
      }
      char buffer[4096];
      const int n = ssl_ ? SSL_read(ssl_.get(), buffer, sizeof buffer)
                         : static_cast<int>(::read(fd_, buffer, sizeof buffer));
      // Covers a hang-up, an error and the receive time limit; an unfinished line is not returned.
      if (n <= 0) return false;
      pending_.append(buffer, static_cast<size_t>(n));
      if (!ssl_) {
        std::lock_guard lock(server_.mutex_);
        server_.clearText_.append(buffer, static_cast<size_t>(n));
      }
    }
  }

  bool StartTls(SSL_CTX* context) {
    // Whatever the client sent ahead of the handshake is dropped, as a
    // server must (it could be injected by someone on the path).
    pending_.clear();
    ssl_.reset(SSL_new(context));
    if (!ssl_) return false;
    SSL_set_fd(ssl_.get(), fd_);
    if (SSL_accept(ssl_.get()) != 1) {
      // OpenSSL keeps its errors per thread, and this thread goes on to serve the next client.
      ERR_clear_error();
      // With ssl_ empty the destructor skips SSL_shutdown, which must not follow a failed
      // handshake.
      ssl_.reset();
      return false;
    }
    return true;
  }

 private:
  int fd_;
  SmtpTestServer& server_;
  SslPtr ssl_;
  std::string pending_;
};

SmtpTestServer::SmtpTestServer(SmtpTestServerOptions options) : options_(std::move(options)), tls_(new Tls) {
  // A client that hangs up while the server still writes (a greeting, the
  // TLS close) must not end the test process.
  std::signal(SIGPIPE, SIG_IGN);
  tls_->key.reset(EVP_EC_gen("P-256"));
  Require(tls_->key != nullptr, "key");
  tls_->cert = MakeCertificate(tls_->key.get());
  tls_->context.reset(SSL_CTX_new(TLS_server_method()));
  Require(tls_->context != nullptr, "TLS context");
  // The certificate goes in first, so that setting the key also checks that the two match.
  Require(SSL_CTX_use_certificate(tls_->context.get(), tls_->cert.get()) == 1 &&
              SSL_CTX_use_PrivateKey(tls_->context.get(), tls_->key.get()) == 1,
          "TLS certificate");

  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  Require(listener_ >= 0, "socket");
  // The port stays 0, which lets the system pick a free one; getsockname reads it back below.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  Require(::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(listener_, 16) == 0,
          "listen");
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);

  // Process id and port keep apart the files of servers running at the same time.
  caFile_ = std::filesystem::temp_directory_path() /
            ("leapgrid-smtp-" + std::to_string(::getpid()) + "-" + std::to_string(port_) + ".pem");
  FILE* pem = std::fopen(caFile_.c_str(), "w");
  Require(pem != nullptr, "certificate file");
  // The result is checked only after fclose, so a failed write does not leave the file open.
  const bool written = PEM_write_X509(pem, tls_->cert.get()) == 1;
  std::fclose(pem);
  Require(written, "certificate file");

  // Started last, because Serve uses the listener and the TLS context from its own thread.
  thread_ = std::thread([this] { Serve(); });
}

// An idle Serve sees stop_ within about 50 ms, but an open conversation can delay the join until
// the client speaks, hangs up or reaches the receive limit. The listener is closed after the join
// so that Serve cannot poll a closed descriptor.
SmtpTestServer::~SmtpTestServer() {
  stop_ = true;
  thread_.join();
  ::close(listener_);
  std::error_code ignored;
  std::filesystem::remove(caFile_, ignored);
}

std::string SmtpTestServer::address() const { return "127.0.0.1:" + std::to_string(port_); }

// Counts mails since the server started, so a test that has waited for 1 waits for 2 next. The
// condition is checked before sleeping, so mails that came earlier count at once.
bool SmtpTestServer::WaitForMails(size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return arrived_.wait_for(lock, timeout, [&] { return mails_.size() >= count; });
}

std::vector<ReceivedMail> SmtpTestServer::mails() {
  std::lock_guard lock(mutex_);
  return mails_;
}

std::string SmtpTestServer::clearText() {
  std::lock_guard lock(mutex_);
  return clearText_;
}

int SmtpTestServer::refusedLogins() {
  std::lock_guard lock(mutex_);
  return refusedLogins_;
}

void SmtpTestServer::Serve() {
  while (!stop_) {
    pollfd waiting{listener_, POLLIN, 0};
    // Wakes every 50 ms to look at stop_ again. Further clients wait in the listen queue while
    // Talk runs.
    if (::poll(&waiting, 1, 50) <= 0) continue;
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    // A client that stops talking cannot hold the server (and the test) for long.
    timeval limit{10, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    Talk(client);
  }
}

void SmtpTestServer::Talk(int client) {
  Connection connection(client, *this);
  connection.Say("220 localhost ESMTP leapgrid test server");
  const bool needLogin = !options_.user.empty();
  std::string user;
  bool loggedIn = false;
  ReceivedMail mail;
  std::string line;

  const auto checkLogin = [&](const std::string& name, const std::string& password) {
    // Without a configured user every login is refused, even an empty name and password that would
    // compare equal.
    if (name == options_.user && password == options_.password && needLogin) {
      user = name;
      loggedIn = true;
      connection.Say("235 2.7.0 Authentication successful");
    } else {
      std::lock_guard lock(mutex_);
      ++refusedLogins_;
      connection.Say("535 5.7.8 Authentication credentials invalid");
    }
  };

  while (!stop_ && connection.ReadLine(line)) {
    // Without a blank, find gives npos and the whole line is the verb; "mail from:<a@b>" gives
    // "MAIL".
    const std::string verb = Upper(std::string_view(line).substr(0, line.find(' ')));
    // Worked out again for each line, since a successful STARTTLS changes it.
    const bool tlsFirst = options_.offerTls && !connection.overTls();
    if (verb == "EHLO" || verb == "HELO") {
      if (tlsFirst) {
        connection.Say("250-localhost\r\n250-8BITMIME\r\n250 STARTTLS");
      } else {
        connection.Say("250-localhost\r\n250-8BITMIME\r\n250 AUTH PLAIN LOGIN");
      }
    } else if (verb == "STARTTLS") {
      if (!tlsFirst) {
        connection.Say("503 5.5.1 TLS already active or not offered");
        continue;
      }
      // This reply has to leave in clear text before the handshake begins. No login or mail needs
      // clearing afterwards, since AUTH and MAIL were refused until now.
      connection.Say("220 2.0.0 Ready to start TLS");
      if (!connection.StartTls(tls_->context.get())) return;
    } else if (verb == "AUTH") {
      if (tlsFirst) {
        connection.Say("530 5.7.0 Must issue a STARTTLS command first");
        continue;
      }
      // "AUTH PLAIN abc" leaves "PLAIN abc", so the mechanism is "PLAIN" and initial is "abc". A
      // bare "AUTH" leaves nothing and ends at the 504 reply.
      const std::string rest = line.size() > 5 ? line.substr(5) : "";
      const std::string mechanism = Upper(rest.substr(0, rest.find(' ')));
      std::string initial = rest.find(' ') == std::string::npos ? "" : rest.substr(rest.find(' ') + 1);
      if (mechanism == "PLAIN") {
        if (initial.empty()) {
          connection.Say("334 ");
          if (!connection.ReadLine(initial)) return;
        }
        const std::string decoded = Decode(initial);
        // PLAIN carries three fields split by zero bytes, and the first is ignored. For
        // "\0ann\0pw" first is 0 and second is 4, which gives the name "ann" and the password
        // "pw".
        const size_t first = decoded.find('\0');
        const size_t second = first == std::string::npos ? first : decoded.find('\0', first + 1);
        if (second == std::string::npos) {
          // A malformed answer counts as a refused login, since an empty name cannot match a
          // configured user.
          checkLogin("", "");
        } else {
          checkLogin(decoded.substr(first + 1, second - first - 1), decoded.substr(second + 1));
        }
      } else if (mechanism == "LOGIN") {
        // The name may come with the command; the password is asked for in its own step.
        std::string name = initial;
        if (name.empty()) {
          connection.Say("334 VXNlcm5hbWU6");
          if (!connection.ReadLine(name)) return;
        }
        connection.Say("334 UGFzc3dvcmQ6");
        std::string password;
        if (!connection.ReadLine(password)) return;
        checkLogin(Decode(name), Decode(password));
      } else {
        connection.Say("504 5.5.4 Unrecognized authentication type");
      }
    } else if (verb == "MAIL") {
      if (tlsFirst) {
        connection.Say("530 5.7.0 Must issue a STARTTLS command first");
      } else if (needLogin && !loggedIn) {
        connection.Say("530 5.7.0 Authentication required");
      } else {
        // A new MAIL replaces an unfinished one together with its recipients.
        mail = ReceivedMail{user, AngleAddress(line), {}, {}, connection.overTls()};
        connection.Say("250 2.1.0 Ok");
      }
    } else if (verb == "RCPT") {
      if (mail.from.empty()) {
        connection.Say("503 5.5.1 Need MAIL command");
      } else {
        mail.to.push_back(AngleAddress(line));
        connection.Say("250 2.1.5 Ok");
      }
    } else if (verb == "DATA") {
      if (mail.to.empty()) {
        connection.Say("503 5.5.1 Need RCPT command");
        continue;
      }
      connection.Say("354 End data with <CR><LF>.<CR><LF>");
      std::string data;
      for (;;) {
        if (!connection.ReadLine(line)) return;
        if (line == ".") break;
        // ReadLine took the CRLF off, so it is put back. A line sent as "..a" is stored as ".a".
        data += (line.starts_with("..") ? line.substr(1) : line) + "\r\n";
      }
      mail.data = std::move(data);
      {
        // Stored before the 250 reply, so a client that has its reply finds the mail in mails().
        // The lock ends before the notify, so a woken waiter can take it.
        std::lock_guard lock(mutex_);
        mails_.push_back(std::move(mail));
      }
      arrived_.notify_all();
      // The next mail needs its own MAIL and RCPT; the login stays.
      mail = ReceivedMail{};
      connection.Say("250 2.0.0 Ok: queued");
    } else if (verb == "RSET") {
      mail = ReceivedMail{};
      connection.Say("250 2.0.0 Ok");
    } else if (verb == "NOOP") {
      connection.Say("250 2.0.0 Ok");
    } else if (verb == "QUIT") {
      connection.Say("221 2.0.0 Bye");
      return;
    } else {
      connection.Say("502 5.5.2 Error: command not recognized");
    }
  }
}

}  // namespace leapgrid::test
