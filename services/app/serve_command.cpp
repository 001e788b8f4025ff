#include <fmt/format.h>
#include <malloc.h>
#include <pthread.h>

#include <csignal>
#include <memory>
#include <thread>

#include "platform/net/ntp_responder.h"
#include "platform/services/content_root.h"
#include "services/app/commands.h"
#include "services/app/video_title_data.h"
#include "services/backend/backend_server.h"
#include "services/backend/backend_store.h"
#include "services/common/listener_registry.h"
#include "services/common/service_log.h"
#include "services/levels/level_limits.h"
#include "services/levels/level_server.h"
#include "services/stats/stats_server.h"

namespace leapgrid::services::app {

namespace {

struct ServeOptions {
  StorageOptions storage;
  MailOptions mail;
  std::string host = "127.0.0.1";
  int levelsPort = 10001;
  int backendPort = 10002;
  std::string backendUrl;
  int statsPort = 10000;
  std::string videoUrl;
  int statsRefreshSeconds = 60;
  int adSeconds = 15;
  int ntpPort = 10123;
  std::filesystem::path contentDir;
  int64_t maxLevelsPerCreator = levels::kMaxLevelsPerCreator;
  bool quiet = false;
};

// The campaign's videos the first time; the services run on without them
// when that fails (the operator can add them by hand).
void OfferVideos(Database& database, const stats::VideoLibrary& videos, const std::filesystem::path& contentVideos,
                 const std::string& videoUrl) {
  try {
    backend::BackendStore titleData(database);
    if (const int offered = OfferCampaignVideos(titleData, videos, contentVideos, videoUrl); offered > 0) {
      service_log::Notice(fmt::format("title data lists the {} campaign videos at {}", offered, videoUrl));
    }
  } catch (const std::exception& error) {
    service_log::Warn(fmt::format("campaign videos not offered: {}", error.what()));
  }
}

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

// glibc gives each thread an allocation arena of its own, up to eight per
// core, and an arena keeps what it once held: with a thread per open
// connection the process would keep a hundred arenas. Sixteen are enough
// that the workers do not queue on them. Blocks from 64 KiB on are mapped
// and unmapped on their own (a fixed threshold: glibc's moving one would
// grow past the answers' sizes and keep them), and free memory at an
// arena's end goes back from 128 KiB on.
constexpr int kAllocationArenas = 16;
constexpr int kMappedBlockBytes = 64 * 1024;
constexpr int kTrimBytes = 128 * 1024;

void LimitAllocatorMemory() {
  mallopt(M_ARENA_MAX, kAllocationArenas);
  mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
  mallopt(M_TRIM_THRESHOLD, kTrimBytes);
}

void Serve(const ServeOptions& options) {
  LimitAllocatorMemory();
  service_log::SetQuiet(options.quiet);
  std::optional<backend::MailRelaySettings> relay = options.mail.Settings();
  std::unique_ptr<Database> database = options.storage.Open();
  ListenerRegistry registry;
  levels::LevelServerOptions levels;
  levels.host = options.host;
  levels.port = options.levelsPort;
  const std::filesystem::path contentRoot = options.contentDir.empty() ? ContentRoot() : options.contentDir;
  levels.contentRoot = contentRoot;
  levels.maxLevelsPerCreator = options.maxLevelsPerCreator;
  registry.Add(levels::LevelServerListener(*database, levels));
  const stats::VideoLibrary videos(options.storage.VideoFolder());
  ListenerSpec statsListener = stats::StatsServerListener(
      *database, {options.host, options.statsPort, options.statsRefreshSeconds, options.adSeconds, videos.folder()});
  // Before anyone is told the services are up, the title data lists the videos.
  statsListener.onBound = [&](int port) {
    const std::string videoUrl =
        options.videoUrl.empty() ? fmt::format("http://{}:{}/Video", options.host, port) : options.videoUrl;
    OfferVideos(*database, videos, contentRoot / "videos", videoUrl);
  };
  registry.Add(std::move(statsListener));
  backend::BackendServerOptions backendOptions;
  backendOptions.host = options.host;
  backendOptions.port = options.backendPort;
  backendOptions.mail = std::make_shared<backend::MailDelivery>(options.storage.DataFolder() / "outbox", std::move(relay));
  backendOptions.publicUrl = [&registry, &options] {
    return options.backendUrl.empty() ? fmt::format("http://{}:{}", options.host, registry.BoundPort("backend"))
                                      : options.backendUrl;
  };
  registry.Add(backend::BackendServerListener(*database, backendOptions));
  // A time server for machines without outside network (the game asks it first).
  std::unique_ptr<NtpResponder> ntp;
  if (options.ntpPort != 0) {
    ntp = std::make_unique<NtpResponder>(options.host, static_cast<uint16_t>(options.ntpPort));
    service_log::Notice(fmt::format("ntp listening on udp://{}:{}", options.host, ntp->port()));
  }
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
  options->mail.AddTo(*serve);
  serve->add_option("--host", options->host, "Address to listen on")->capture_default_str();
  serve->add_option("--levels-port", options->levelsPort, "Level server port (0: any free port)")
      ->capture_default_str();
  serve->add_option("--backend-port", options->backendPort, "Backend port (0: any free port)")->capture_default_str();
  serve->add_option("--backend-url", options->backendUrl,
                    "Address players open password-reset links at (default: http://HOST:BACKEND-PORT)");
  serve->add_option("--stats-port", options->statsPort, "Statistics server port (0: any free port)")
      ->capture_default_str();
  serve->add_option("--video-url", options->videoUrl,
                    "Address the title data lists the campaign videos under the first time (default: "
                    "http://HOST:STATS-PORT/Video)");
  serve->add_option("--stats-refresh-seconds", options->statsRefreshSeconds,
                    "How often the game registers as online; a registration counts this long")
      ->capture_default_str()
      ->check(CLI::Range(5, 86400));
  serve->add_option("--ad-seconds", options->adSeconds, "How long a rewarded house ad runs before it pays")
      ->capture_default_str()
      ->check(CLI::Range(1, 300));
  serve->add_option("--ntp-port", options->ntpPort, "UDP port of the time server (0: none)")
      ->capture_default_str()
      ->check(CLI::Range(0, 65535));
  serve->add_option("--content-dir", options->contentDir,
                    "The game's content folder, for the upload check and the campaign videos (default: the built-in one)");
  serve->add_option("--max-levels-per-creator", options->maxLevelsPerCreator, "Levels one creator may upload")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  serve->add_flag("--quiet", options->quiet, "No line per request (start, stop, warnings and errors only)");
  serve->callback([options] { Serve(*options); });
}

}  // namespace leapgrid::services::app
