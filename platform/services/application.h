// Facts about the running application and the few things it asks of the
// system: version, platform, persistent data folder, internet reachability,
// quitting and opening an address.
//
// Quitting and opening addresses go through seams. Quit() sets a flag that
// the program's main loop reads and runs the quit handler the program
// installed. OpenURL hands a checked address to the URL opener: by default a
// recorder (headless runs and tests read what would have opened); the
// desktop program installs SystemUrlOpener() (system_url_opener.h).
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

  // Forgets the quit request, handlers, openers, recorded addresses and the
  // set reachability; for tests.
  static void ResetForTests();
};

}  // namespace leapgrid
