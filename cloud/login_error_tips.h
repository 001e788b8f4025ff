// The tips the sign-in flows show for a backend failure, by error kind, as
// the player reads them (translated; the service's own message joins the
// catch-all tips on a second line).
#pragma once

#include <string>

#include "platform/backend/backend_client.h"

namespace leapgrid {

std::string LoginWithEmailErrorTip(const BackendError& error);
std::string AddPasswordErrorTip(const BackendError& error);
std::string SendAccountRecoveryEmailErrorTip(const BackendError& error);

}  // namespace leapgrid
