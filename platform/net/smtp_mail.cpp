/*
 * Builds a plain-text mail and hands it to an SMTP server through libcurl. Send() checks the host,
 * lets BuildMessage() check the addresses and compose the text, sets up a fresh connection handle
 * and blocks in curl_easy_perform(), during which libcurl calls back to fetch the message and to
 * ask about cancelling. Every failure Send() finds leaves it as a MailError. MailSend runs the
 * same Send() on a worker thread, turns an exception into a SendOutcome and shares a cancel flag
 * and a mutex-guarded outcome with its owner.
 */
#include "platform/net/smtp_mail.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <utility>

#include "platform/base/base64.h"

namespace leapgrid::smtp {
namespace {

// The longest Base64 line MIME allows, without the line break; it carries 57 bytes of text.
constexpr size_t kBase64Line = 76;

// The address is placed between angle brackets in the headers and in the SMTP envelope, so a
// bracket or line break inside it would end it early and let the rest be read as something else.
// This is no full syntax check: a name without an @ passes.
void CheckAddress(std::string_view what, std::string_view address) {
  const bool bad = address.empty() || address.find_first_of(" \t\r\n<>") != std::string_view::npos;
  if (bad) throw MailError(fmt::format("mail {} address \"{}\" is not an address", what, address));
}

// The host is pasted into the URL, where these characters would start a path, a query, a login or
// a port. The colon also rules out IPv6 literals.
void CheckHost(std::string_view host) {
  const bool bad = host.empty() || host.find_first_of(" \t\r\n/?#@:\\") != std::string_view::npos;
  if (bad) throw MailError(fmt::format("mail server \"{}\" is not a host name", host));
}

std::string Base64Of(std::string_view text) {
  return Base64Encode(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// The title on one line, in RFC 2047 form when it is not plain ASCII.
std::string SubjectOf(std::string_view title) {
  std::string line(title);
  // Done before the ASCII test and the encoding, so both forms are free of line breaks. Each
  // character is replaced by itself: "\r\n" becomes two blanks.
  std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  const bool ascii = std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? line : "=?UTF-8?B?" + Base64Of(line) + "?=";
}

// The RFC 5322 date of now, in UTC, without the locale's names.
std::string DateNow() {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // The _r form fills the local tm; gmtime() would share one static buffer between the threads
  // that send mail.
  gmtime_r(&now, &utc);
  return fmt::format("{}, {:02} {} {} {:02}:{:02}:{:02} +0000", kDays[utc.tm_wday], utc.tm_mday, kMonths[utc.tm_mon],
                     utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

// Read position in the message. It only views the text, so the string behind it must outlive the
// transfer.
struct Upload {
  std::string_view data;
  size_t sent = 0;
};

// libcurl calls this until it returns 0, which marks the end of the mail. With 100 bytes left and
// room for 64 the calls return 64, 36 and 0.
size_t ReadUpload(char* buffer, size_t size, size_t count, void* user) {
  auto* upload = static_cast<Upload*>(user);
  const size_t n = std::min(size * count, upload->data.size() - upload->sent);
  std::memcpy(buffer, upload->data.data() + upload->sent, n);
  upload->sent += n;
  return n;
}

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct Cancel {
  const std::atomic<bool>* requested;
  curl_off_t messageBytes;
};

// Non-zero stops the transfer: only while the mail is not fully handed over,
// since the server may have taken a whole one already, and stopping then
// would report a delivered mail as failed (and have it sent again).
int CancelProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
  const auto* cancel = static_cast<const Cancel*>(user);
  // For a message of 900 bytes, a cancel at 899 uploaded bytes stops the transfer, and one at 900
  // lets it run on.
  return cancel->requested->load() && uploaded < cancel->messageBytes ? 1 : 0;
}

// curl_easy_setopt is variadic and converts nothing, so T must be exactly the type the option
// expects: numbers are passed as long (1L, not 1), sizes and pointers as their own types.
template <typename T>
void SetOption(CURL* curl, CURLoption option, T value) {
  const CURLcode code = curl_easy_setopt(curl, option, value);
  if (code != CURLE_OK) throw MailError(fmt::format("mail set-up failed: {}", curl_easy_strerror(code)));
}

}  // namespace

std::string BuildMessage(const Mail& mail) {
  CheckAddress("sender", mail.sender);
  CheckAddress("receiver", mail.receiver);
  std::string message = fmt::format(
      "Date: {}\r\nFrom: <{}>\r\nTo: <{}>\r\nSubject: {}\r\nMIME-Version: 1.0\r\n"
      "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n",
      DateNow(), mail.sender, mail.receiver, SubjectOf(mail.title));
  const std::string body = Base64Of(mail.text);
  // A body of 100 characters gives lines of 76 and 24, since append() stops at the end of the
  // string. An empty text gives no line at all.
  for (size_t i = 0; i < body.size(); i += kBase64Line) {
    message.append(body, i, kBase64Line);
    message += "\r\n";
  }
  return message;
}

Relay Relay::At(std::string_view address) {
  Relay relay;
  const size_t colon = address.rfind(':');
  relay.host = std::string(address.substr(0, colon));
  if (colon == std::string_view::npos) return relay;
  const std::string_view digits = address.substr(colon + 1);
  // The port is signed, so "-1" parses and is then refused by the range check. The host is not
  // checked here; Send() does that.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), relay.port);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || relay.port < 1 ||
      relay.port > 65535) {
    throw MailError(fmt::format("mail server \"{}\" has no valid port", address));
  }
  return relay;
}

void Send(const Relay& relay, const Mail& mail, const std::atomic<bool>* cancel) {
  // The global set-up must happen once per process, and several MailSend workers may get here at
  // the same time.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CheckHost(relay.host);
  const std::string message = BuildMessage(mail);
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) throw MailError("mail set-up failed: no connection handle");
  CURL* c = curl.get();
  const std::string url = fmt::format("smtp://{}:{}", relay.host, relay.port);
  const std::string from = fmt::format("<{}>", mail.sender);
  const std::string to = fmt::format("<{}>", mail.receiver);
  // libcurl copies string options but not this list, so it has to stay alive during the transfer.
  std::unique_ptr<curl_slist, ListDeleter> receivers(curl_slist_append(nullptr, to.c_str()));
  if (!receivers) throw MailError("mail set-up failed: no receiver list");
  Upload upload{message};
  char error[CURL_ERROR_SIZE] = "";

  SetOption(c, CURLOPT_URL, url.c_str());
  SetOption(c, CURLOPT_PROTOCOLS_STR, "smtp");
  // STARTTLS or nothing: the login and the mail must not travel in the clear.
  SetOption(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  SetOption(c, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 demands that the certificate names the host of the URL; the option above only checks who
  // issued it.
  SetOption(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!relay.caFile.empty()) SetOption(c, CURLOPT_CAINFO, relay.caFile.c_str());
  if (!relay.user.empty()) {
    SetOption(c, CURLOPT_USERNAME, relay.user.c_str());
    SetOption(c, CURLOPT_PASSWORD, relay.password.c_str());
  }
  SetOption(c, CURLOPT_MAIL_FROM, from.c_str());
  SetOption(c, CURLOPT_MAIL_RCPT, receivers.get());
  SetOption(c, CURLOPT_READFUNCTION, &ReadUpload);
  SetOption(c, CURLOPT_READDATA, &upload);
  SetOption(c, CURLOPT_UPLOAD, 1L);
  SetOption(c, CURLOPT_TIMEOUT, kTimeoutSeconds);
  // Keeps libcurl from using signals for its time-outs, which would not suit a process with
  // several threads.
  SetOption(c, CURLOPT_NOSIGNAL, 1L);
  SetOption(c, CURLOPT_ERRORBUFFER, error);
  Cancel cancelling{cancel, static_cast<curl_off_t>(message.size())};
  // Without a flag the callback is not installed, so it never meets a null pointer. libcurl calls
  // it only when NOPROGRESS is turned off.
  if (cancel) {
    SetOption(c, CURLOPT_XFERINFOFUNCTION, &CancelProgress);
    SetOption(c, CURLOPT_XFERINFODATA, &cancelling);
    SetOption(c, CURLOPT_NOPROGRESS, 0L);
  }

  const CURLcode code = curl_easy_perform(c);
  if (code != CURLE_OK) {
    // The buffer holds the more precise reason, but stays empty when libcurl has nothing to add to
    // the code.
    const char* why = error[0] != '\0' ? error : curl_easy_strerror(code);
    throw MailError(fmt::format("mail to {} through {} failed: {}", mail.receiver, relay.host, why));
  }
}

struct MailSend::State {
  std::atomic<bool> cancel{false};
  std::mutex mutex;
  std::optional<SendOutcome> outcome;
};

MailSend::MailSend(Relay relay, Mail mail) : state_(std::make_unique<State>()) {
  // The worker owns the relay and the mail, and borrows the state, which stays valid because the
  // destructor joins before its members go.
  worker_ = std::thread([state = state_.get(), relay = std::move(relay), mail = std::move(mail)] {
    SendOutcome outcome;
    // An exception that left the thread function would end the program, so it is turned into an
    // outcome here.
    try {
      Send(relay, mail, &state->cancel);
      outcome.sent = true;
    } catch (const std::exception& e) {
      outcome.error = e.what();
    }
    std::lock_guard lock(state->mutex);
    state->outcome = std::move(outcome);
  });
}

// Joined, not left running: a worker still inside the TLS library when the
// program exits would run into its clean-up.
MailSend::~MailSend() {
  // Set before the join, so that the progress callback can stop the transfer the join waits for.
  state_->cancel = true;
  worker_.join();
}

std::optional<SendOutcome> MailSend::Poll() {
  std::lock_guard lock(state_->mutex);
  // Leaves nullopt behind, which is what makes later calls come back empty.
  return std::exchange(state_->outcome, std::nullopt);
}

}  // namespace leapgrid::smtp
