// The backend's HTTP listener: JSON in, JSON out, under /v1 (services/README.md
// lists every request, answer and error). Requests other than the logins carry
// the session ticket as "Authorization: Bearer <ticket>".
#pragma once

#include <string>

#include "services/common/listener_registry.h"
#include "services/storage/database.h"

namespace leapgrid::services::backend {

struct BackendServerOptions {
  std::string host = "127.0.0.1";
  int port = 10002;
};

ListenerSpec BackendServerListener(Database& database, const BackendServerOptions& options);

}  // namespace leapgrid::services::backend
