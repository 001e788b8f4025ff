/*
 * Starts an email and reports its outcome through callbacks driven by polling. SendEmail builds
 * the mail and the relay settings, then hands both to an EmailSend that the caller owns. The
 * caller must keep calling Poll(), since the callbacks run only inside it, on the calling thread.
 * The shorter overload fills host, sender, receiver and password from the build settings.
 */
#include "app/shared/email_send.h"
#include "app/shared/game_tools.h"
#include "build_settings.h"
#include "platform/base/log.h"

namespace leapgrid {

EmailSend::EmailSend(smtp::Relay relay, smtp::Mail mail, Success onSuccess, Failure onFailure)
    : send_(std::move(relay), std::move(mail)), onSuccess_(std::move(onSuccess)), onFailure_(std::move(onFailure)) {}

bool EmailSend::Poll() {
  if (done_) return true;
  std::optional<smtp::SendOutcome> outcome = send_.Poll();
  if (!outcome) return false;
  // Set before the callbacks, so a callback that calls Poll() again gets true and does not fire a
  // second time.
  done_ = true;
  if (outcome->sent) {
    log::Info("send email success");
    // Either callback may be empty; the outcome is then dropped, apart from the success log line.
    if (onSuccess_) onSuccess_();
  } else if (onFailure_) {
    onFailure_(outcome->error);
  }
  return true;
}

std::unique_ptr<EmailSend> GameTools::SendEmail(std::string_view host, std::string_view sender,
                                                std::string_view receiver, std::string_view password,
                                                std::string_view title, std::string_view text,
                                                std::function<void()> onSendSuccess,
                                                std::function<void(const std::string&)> onSendFailure) {
  smtp::Mail mail{std::string(sender), std::string(receiver), std::string(title), std::string(text)};
  smtp::Relay relay;
  try {
    relay = smtp::Relay::At(host);
  } catch (const smtp::MailError&) {
    // Sent as given, so the failure arrives through Poll() like any other.
    relay.host = std::string(host);
  }
  // The sender doubles as the login name. It must be copied here, before mail is moved from below.
  relay.user = mail.sender;
  relay.password = std::string(password);
  // Read at the time of the call, so mailCaFile must be set before sending.
  relay.caFile = mailCaFile;
  return std::make_unique<EmailSend>(std::move(relay), std::move(mail), std::move(onSendSuccess),
                                     std::move(onSendFailure));
}

std::unique_ptr<EmailSend> GameTools::SendEmail(std::string_view title, std::string_view text,
                                                std::function<void()> onSendSuccess,
                                                std::function<void(const std::string&)> onSendFailure) {
  return SendEmail(build::kMailHost, build::kMailSender, build::kMailReceiver, build::kMailPassword, title, text,
                   std::move(onSendSuccess), std::move(onSendFailure));
}

}  // namespace leapgrid
