/*
 * Starts a program without waiting for it and remembers its process id. Each new start first
 * collects the children that have ended, so they do not pile up as zombies.
 */
#include "platform/services/system_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/log.h"

extern char** environ;

namespace leapgrid {
namespace {

std::vector<pid_t>& Children() {
  static std::vector<pid_t> children;
  return children;
}

void ReapFinished() {
  auto& children = Children();
  // With WNOHANG, 0 means still running and keeps the id; the id itself or -1 drops it.
  children.erase(std::remove_if(children.begin(), children.end(),
                                [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; }),
                 children.end());
}

}  // namespace

bool SpawnDetached(const char* program, const std::string& argument) {
  ReapFinished();
  std::string name(program);
  std::string arg(argument);
  // argv takes non-const pointers, hence the two copies.
  char* argv[] = {name.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number directly.
  int error = ::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
  if (error != 0) {
    log::Error(std::string("Cannot start ") + program + ": " + std::strerror(error));
    return false;
  }
  Children().push_back(pid);
  return true;
}

Application::UrlOpener SystemUrlOpener() {
  return [](const std::string& url) { SpawnDetached("xdg-open", url); };
}

}  // namespace leapgrid
