// EmailSend: one game mail on its way, as GameTools::SendEmail starts it.
//
// The mail travels on a worker thread (smtp::MailSend); the owner calls
// Poll() once a frame on the main thread, and the success or failure
// callback runs inside the Poll() that sees the end, so game code never runs
// off the main thread. Dropping it cancels a send still running.
#pragma once

#include <functional>
#include <string>

#include "platform/net/smtp_mail.h"

namespace leapgrid {

class EmailSend {
 public:
  using Success = std::function<void()>;
  using Failure = std::function<void(const std::string& reason)>;

  EmailSend(smtp::Relay relay, smtp::Mail mail, Success onSuccess, Failure onFailure);

  // Runs the callback of the outcome once it is there; true from then on.
  bool Poll();
  bool done() const { return done_; }

 private:
  smtp::MailSend send_;
  Success onSuccess_;
  Failure onFailure_;
  bool done_ = false;
};

}  // namespace leapgrid
