// Opens addresses with the desktop's handler: runs `xdg-open <url>` as its
// own process, argument by argument (no shell ever sees the address), without
// waiting for it. Finished openers are reaped on the next call.
//
// Install with Application::SetUrlOpener(SystemUrlOpener()) in the desktop
// program; Application::OpenURL checks the address before it gets here.
#pragma once

#include "platform/services/application.h"

namespace leapgrid {

Application::UrlOpener SystemUrlOpener();

// Starts `program` with the single argument `argument`, found on PATH;
// false (logged) when it cannot be started. Exposed for tests.
bool SpawnDetached(const char* program, const std::string& argument);

}  // namespace leapgrid
