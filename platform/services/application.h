// Facts about the running application and the few things it asks of the
// system: version, platform, persistent data folder, internet reachability,
// full screen, quitting and opening an address.
//
// Quitting and opening addresses go through seams. Quit() sets a flag that
// the program's main loop reads and runs the quit handler the program
// installed. OpenURL hands a checked address to the URL opener: by default a
// recorder (headless runs and tests read what would have opened); the
// desktop program installs SystemUrlOpener() (system_url_opener.h).
//
// Full screen goes through a seam too: SetFullScreen records the wish and
// hands it to the window handler the desktop program installed (headless
// runs keep only the flag); the window reports changes it made itself (F11,
// the window manager) with ReportFullScreen, so the flag is always the
// window's.
//
// Main thread only; nothing here is guarded.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace leapgrid {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
 public:
  using QuitHandler = std::function<void()>;
  using UrlOpener = std::function<void(const std::string& url)>;
  using FullScreenHandler = std::function<void(bool fullScreen)>;

  Application() = delete;

  static constexpr std::string_view kProductName = "Leapgrid";

  // The version of the build ("0.1.0").
  static std::string_view version();
  static std::string_view productName() { return kProductName; }
  // The platform this program was built for.
  static RuntimePlatform platform();
  static std::string_view PlatformName(RuntimePlatform platform);
  static bool isMobilePlatform();
  // Where everything that outlives a run is kept (platform/store's data folder).
  static std::filesystem::path persistentDataPath();

  // The value set with SetInternetReachability, otherwise a check of the
  // network interfaces: reachable through the local network when some
  // interface other than loopback is up with an address. Like a phone's
  // flag, it says nothing about whether a server answers.
  static NetworkReachability internetReachability();
  // nullopt goes back to checking.
  static void SetInternetReachability(std::optional<NetworkReachability> reachability);

  // Asks the program to end after this frame.
  static void Quit();
  static bool quitRequested();
  static void SetQuitHandler(QuitHandler handler);

  // Opens an http, https or mailto address with the system. Anything else
  // (another scheme, white space or control characters) is refused and
  // logged: the address reaches a system program.
  static void OpenURL(std::string_view url);
  static bool IsOpenableUrl(std::string_view url);
  // Null restores the recorder.
  static void SetUrlOpener(UrlOpener opener);
  // Addresses the recorder received, in order.
  static const std::vector<std::string>& openedUrls();

  // Whether the window covers the screen (false until told otherwise).
  static bool fullScreen();
  // Asks the window to go full screen or back to a window.
  static void SetFullScreen(bool fullScreen);
  // The window changed by itself; no handler runs.
  static void ReportFullScreen(bool fullScreen);
  // Null leaves only the flag.
  static void SetFullScreenHandler(FullScreenHandler handler);

  // Forgets the quit request, handlers, openers, recorded addresses, the set
  // reachability and the full-screen flag; for tests.
  static void ResetForTests();
};

}  // namespace leapgrid
