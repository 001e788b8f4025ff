// The password-reset mail and the small page its link opens: a form for the
// new password (twice), posted back to the service.
#pragma once

#include <httplib.h>

#include <string>

#include "services/backend/mail_outbox.h"

namespace leapgrid::services::backend {

Mail ResetMail(const std::string& to, const std::string& titleId, const std::string& publicUrl, const std::string& token);

enum class ResetResult { Done, BadToken, BadPassword, Mismatch };

void ShowResetForm(const std::string& token, httplib::Response& response);
void ShowResetResult(ResetResult result, const std::string& token, httplib::Response& response);

}  // namespace leapgrid::services::backend
