#include <fmt/format.h>
#include <pthread.h>

#include <csignal>
#include <thread>

#include "platform/services/content_root.h"
#include "services/app/commands.h"
#include "services/common/listener_registry.h"
#include "services/common/service_log.h"
#include "services/levels/level_limits.h"
#include "services/levels/level_server.h"

namespace leapgrid::services::app {

namespace {

struct ServeOptions {
  StorageOptions storage;
  std::string host = "127.0.0.1";
  int levelsPort = 10001;
  int backendPort = 10002;
  int statsPort = 10000;
  std::filesystem::path contentDir;
  int64_t maxLevelsPerCreator = levels::kMaxLevelsPerCreator;
  bool quiet = false;
};

// Blocks SIGINT and SIGTERM in every thread, then waits for one on a thread
// of its own and stops the listeners.
std::thread StopOnSignal(ListenerRegistry& registry) {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  return std::thread([signals, &registry] {
    int received = 0;
    sigwait(&signals, &received);
    service_log::Notice(fmt::format("signal {}: stopping", received));
    registry.Stop();
  });
}

void Serve(const ServeOptions& options) {
  service_log::SetQuiet(options.quiet);
  std::unique_ptr<Database> database = options.storage.Open();
  ListenerRegistry registry;
  levels::LevelServerOptions levels;
  levels.host = options.host;
  levels.port = options.levelsPort;
  levels.contentRoot = options.contentDir.empty() ? ContentRoot() : options.contentDir;
  levels.maxLevelsPerCreator = options.maxLevelsPerCreator;
  registry.Add(levels::LevelServerListener(*database, levels));
  // The backend and statistics listeners register here the same way once they exist.
  service_log::Notice(fmt::format("backend (port {}) and statistics (port {}) are not part of this build yet",
                                options.backendPort, options.statsPort));
  std::thread signals = StopOnSignal(registry);
  registry.Start();
  registry.Wait();
  signals.join();
  service_log::Notice("stopped");
}

}  // namespace

void AddServeCommand(CLI::App& app) {
  auto options = std::make_shared<ServeOptions>();
  CLI::App* serve = app.add_subcommand("serve", "Run the services' HTTP listeners until SIGINT or SIGTERM");
  options->storage.AddTo(*serve);
  serve->add_option("--host", options->host, "Address to listen on")->capture_default_str();
  serve->add_option("--levels-port", options->levelsPort, "Level server port (0: any free port)")
      ->capture_default_str();
  serve->add_option("--backend-port", options->backendPort, "Backend port")->capture_default_str();
  serve->add_option("--stats-port", options->statsPort, "Statistics server port")->capture_default_str();
  serve->add_option("--content-dir", options->contentDir,
                    "The game's content folder, for the upload check (default: the built-in one)");
  serve->add_option("--max-levels-per-creator", options->maxLevelsPerCreator, "Levels one creator may upload")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  serve->add_flag("--quiet", options->quiet, "No line per request (start, stop, warnings and errors only)");
  serve->callback([options] { Serve(*options); });
}

}  // namespace leapgrid::services::app
