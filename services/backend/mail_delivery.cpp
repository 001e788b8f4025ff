/*
 * Writes mails to the outbox in the caller's thread when there is no relay, and otherwise passes
 * them through a queue to one worker thread that talks to the relay. The worker finishes each
 * mail, retries included, before it takes the next, so mails leave in the order they came.
 * Destruction raises the stop flag and joins the worker, which first moves what is still queued to
 * the outbox.
 */
#include "services/backend/mail_delivery.h"

#include <fmt/format.h>

#include <chrono>

#include "services/common/service_log.h"

namespace leapgrid::services::backend {
namespace {

constexpr int kAttempts = 3;
// Growing pauses between tries: a relay that restarts gets a moment.
constexpr std::chrono::seconds kPause{1};

}  // namespace

MailDelivery::MailDelivery(std::filesystem::path outboxDir, std::optional<MailRelaySettings> relay)
    : outboxDir_(std::move(outboxDir)), relay_(std::move(relay)) {
  if (!relay_) return;
  const smtp::Relay& r = relay_->relay;
  service_log::Notice(fmt::format("mail through smtp://{}:{} (STARTTLS){}", r.host, r.port,
                                  r.user.empty() ? std::string() : " as " + r.user));
  worker_ = std::thread([this] { Run(); });
}

MailDelivery::~MailDelivery() {
  if (!worker_.joinable()) return;
  {
    // The flag is atomic, yet it is set under the mutex: otherwise the worker could test its
    // condition, miss the notify and sleep for good.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void MailDelivery::Deliver(Mail mail) {
  if (!relay_) {
    WriteToOutbox(outboxDir_, mail);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(mail));
  }
  wake_.notify_one();
}

void MailDelivery::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    // Stopping alone does not end the loop; the queue has to be empty too.
    if (queue_.empty()) return;
    const Mail mail = std::move(queue_.front());
    queue_.pop_front();
    // Unlocked while sending, so Deliver() can queue more mails meanwhile.
    lock.unlock();
    SendOrKeep(mail);
    lock.lock();
  }
}

void MailDelivery::SendOrKeep(const Mail& mail) {
  const smtp::Mail message{relay_->sender, mail.to, mail.subject, mail.body};
  std::string why = "the service stopped";
  // Once stopping is set, no new try starts and the mail goes to the outbox.
  for (int attempt = 1; attempt <= kAttempts && !stopping_; ++attempt) {
    try {
      smtp::Send(relay_->relay, message, &stopping_);
      service_log::Info(fmt::format("mail \"{}\" handed to the relay", mail.subject));
      return;
    } catch (const smtp::MailError& e) {
      why = e.what();
      service_log::Warn(fmt::format("mail \"{}\" not taken by the relay (try {} of {}): {}", mail.subject, attempt,
                                    kAttempts, why));
    }
    if (attempt == kAttempts) break;
    std::unique_lock lock(mutex_);
    // Waits 1 s after the first try and 2 s after the second; a stop cuts it short.
    wake_.wait_for(lock, kPause * attempt, [&] { return stopping_.load(); });
  }
  try {
    const std::filesystem::path file = WriteToOutbox(outboxDir_, mail);
    service_log::Error(fmt::format("mail \"{}\" kept in {}: {}", mail.subject, file.string(), why));
  } catch (const std::exception& e) {
    service_log::Error(fmt::format("mail \"{}\" lost: {}; {}", mail.subject, why, e.what()));
  }
}

}  // namespace leapgrid::services::backend
