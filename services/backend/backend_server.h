// The backend's HTTP listener: JSON in, JSON out, under /v1 (services/README.md
// lists every request, answer and error). Requests other than the logins, the
// recovery mail and the reset page carry the session ticket as
// "Authorization: Bearer <ticket>".
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/backend/mail_delivery.h"
#include "services/common/listener_registry.h"
#include "services/storage/database.h"

namespace leapgrid::services::backend {

struct BackendServerOptions {
  std::string host = "127.0.0.1";
  int port = 10002;
  // Where recovery mails go: the relay or the outbox.
  std::shared_ptr<MailDelivery> mail;
  // The address players open reset links at, e.g. "http://127.0.0.1:10002"
  // (asked when a mail is written, so that a free port can be named).
  std::function<std::string()> publicUrl;
};

ListenerSpec BackendServerListener(Database& database, const BackendServerOptions& options);

}  // namespace leapgrid::services::backend
