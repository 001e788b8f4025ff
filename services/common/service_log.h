// The one log of leapgrid-services: time-stamped lines on standard error,
// safe from several threads. Request bodies, addresses of databases and
// anything secret are never written here.
#pragma once

#include <string_view>

namespace leapgrid::services::service_log {

// Start, stop and where the listeners are: written even when quiet.
void Notice(std::string_view text);
// One line per request and other detail.
void Info(std::string_view text);
void Warn(std::string_view text);
void Error(std::string_view text);
// Quiet: no Info lines.
void SetQuiet(bool quiet);
// Whether Info lines are written (callers skip making them when not).
bool InfoWanted();

}  // namespace leapgrid::services::service_log
