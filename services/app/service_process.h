// ServiceProcess: the real leapgrid-services program, started for a test on
// a free loopback port with the test's storage, and stopped (SIGTERM) when
// the object goes. The port is read from the program's log line
// "levels listening on http://127.0.0.1:<port>" (and the same for stats and
// backend).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace leapgrid::services::testing {

inline const char* ServicesBinary() { return LEAPGRID_SERVICES_BINARY; }

// Runs the program to its end with `arguments`; returns its exit code and
// fills `out` with what it wrote to standard output.
inline int RunServices(const std::vector<std::string>& arguments, std::string* out = nullptr) {
  std::string command = ServicesBinary();
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  command += " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot start leapgrid-services");
  char buffer[4096];
  size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    if (out) out->append(buffer, read);
  }
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ServiceProcess {
 public:
  explicit ServiceProcess(const std::vector<std::string>& storageArguments) {
    // Every listener on a free port, so tests can run side by side.
    std::vector<std::string> arguments{ServicesBinary(), "serve",        "--levels-port", "0", "--stats-port",
                                       "0",              "--ntp-port",   "0",             "--backend-port", "0"};
    arguments.insert(arguments.end(), storageArguments.begin(), storageArguments.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const int spawned = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
      ::close(pipeFds[0]);
      throw std::runtime_error("cannot start leapgrid-services");
    }
    log_ = ::fdopen(pipeFds[0], "r");
    // Each listener logs "<name> listening on http://127.0.0.1:<port>".
    char line[1024];
    while ((port_ == 0 || statsPort_ == 0 || backendPort_ == 0) && std::fgets(line, sizeof line, log_) != nullptr) {
      const std::string text = line;
      startLog_ += text;
      ReadPort(text, "levels listening on http://127.0.0.1:", port_);
      ReadPort(text, "stats listening on http://127.0.0.1:", statsPort_);
      ReadPort(text, "backend listening on http://127.0.0.1:", backendPort_);
    }
    if (port_ == 0 || statsPort_ == 0 || backendPort_ == 0) {
      Stop();
      throw std::runtime_error("leapgrid-services did not start:\n" + startLog_);
    }
    // The log is drained so that the program never blocks on a full pipe.
    drain_ = std::thread([this] {
      char rest[4096];
      while (std::fgets(rest, sizeof rest, log_) != nullptr) {
        std::lock_guard lock(logMutex_);
        logText_ += rest;
      }
    });
  }
  ~ServiceProcess() { Stop(); }
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  // The level server's port.
  int port() const { return port_; }
  int statsPort() const { return statsPort_; }
  int backendPort() const { return backendPort_; }
  // Everything the program has logged so far.
  std::string Log() {
    std::lock_guard lock(logMutex_);
    return startLog_ + logText_;
  }
  // True while the program runs.
  bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
  // Stops the program; its exit code (-1 when it did not exit by itself).
  int Stop() {
    int code = -1;
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
      code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      pid_ = 0;
    }
    if (drain_.joinable()) drain_.join();
    if (log_) {
      std::fclose(log_);
      log_ = nullptr;
    }
    return code;
  }

 private:
  static void ReadPort(const std::string& line, const std::string& marker, int& port) {
    const size_t at = line.find(marker);
    if (at != std::string::npos) port = std::stoi(line.substr(at + marker.size()));
  }

  pid_t pid_ = 0;
  FILE* log_ = nullptr;
  int port_ = 0;
  int statsPort_ = 0;
  int backendPort_ = 0;
  std::string startLog_;
  std::mutex logMutex_;
  std::string logText_;
  std::thread drain_;
};

}  // namespace leapgrid::services::testing
