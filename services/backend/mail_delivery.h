// MailDelivery: how the backend's mails leave it. With a relay configured,
// through SMTP with STARTTLS (platform/net's client) on a thread of its own,
// so a request never waits on the relay and answers alike whether a mail was
// made or not. Without one, into the outbox folder, which the operator lists
// (`leapgrid-services outbox list`) on a machine with no mail at all.
//
// A mail the relay does not take after a few tries, or one still queued when
// the service stops, is written to the outbox too, so none is lost; the log
// says so without the mail's text (it holds a reset link) or the password.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/net/smtp_mail.h"
#include "services/backend/mail_outbox.h"

namespace leapgrid::services::backend {

struct MailRelaySettings {
  smtp::Relay relay;
  // The From address of every mail.
  std::string sender;
};

class MailDelivery {
 public:
  MailDelivery(std::filesystem::path outboxDir, std::optional<MailRelaySettings> relay);
  ~MailDelivery();
  MailDelivery(const MailDelivery&) = delete;
  MailDelivery& operator=(const MailDelivery&) = delete;

  // Returns at once with a relay (the mail is queued); writes the outbox
  // file before it returns without one.
  void Deliver(Mail mail);

 private:
  void Run();
  void SendOrKeep(const Mail& mail);

  std::filesystem::path outboxDir_;
  std::optional<MailRelaySettings> relay_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Mail> queue_;
  std::atomic<bool> stopping_{false};
  std::thread worker_;
};

}  // namespace leapgrid::services::backend
