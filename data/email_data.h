// Mail settings of the mails the game sends, held inside ApplicationData.
// The password is never logged or shown and stays out of the cloud package.
#pragma once

#include <string>

#include "build_settings.h"
#include "data/record_json.h"

namespace leapgrid {

struct EmailData {
  std::string host = build::kMailHost;
  // Sender address, also the SMTP login.
  std::string sender = build::kMailSender;
  std::string receiver = build::kMailReceiver;
  // The SMTP authorization code.
  std::string password = build::kMailPassword;

  bool operator==(const EmailData&) const = default;
};

LEAPGRID_JSON_FIELDS(EmailData, "EmailData", host, sender, receiver, password)

}  // namespace leapgrid
