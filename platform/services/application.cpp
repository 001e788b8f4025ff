/*
 * Keeps one process-wide state behind Application's static functions. Quit and SetFullScreen
 * record the request first and then run the installed handler, if there is one; OpenURL screens
 * the address and passes it either to the opener or to the recorded list. Reachability comes from
 * the set value when there is one, otherwise from a fresh look at the network interfaces on each
 * call.
 */
#include "platform/services/application.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "build_settings.h"
#include "platform/base/log.h"
#include "platform/store/data_folder.h"

namespace leapgrid {
namespace {

struct State {
  std::optional<NetworkReachability> reachability;
  bool quitRequested = false;
  Application::QuitHandler quitHandler;
  Application::UrlOpener urlOpener;
  std::vector<std::string> openedUrls;
  bool fullScreen = false;
  Application::FullScreenHandler fullScreenHandler;
};

// Built on first use, so a call made during static initialisation still finds a constructed state.
State& state() {
  static State s;
  return s;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
    return p == std::tolower(static_cast<unsigned char>(t));
  });
}

NetworkReachability CheckInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool found = false;
  // The loop ends through the flag instead of returning, so the list is freed on every path once
  // it was obtained.
  for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
    // An interface may have no address at all, so this test must come before the family is read.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) != 0) continue;
    if ((a->ifa_flags & IFF_UP) == 0 || (a->ifa_flags & IFF_RUNNING) == 0) continue;
    int family = a->ifa_addr->sa_family;
    found = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return found ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace

std::string_view Application::version() { return build::kVersion; }

RuntimePlatform Application::platform() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__APPLE__)
  return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
  return RuntimePlatform::WindowsPlayer;
#else
  return RuntimePlatform::LinuxPlayer;
#endif
}

std::string_view Application::PlatformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::WindowsPlayer:
      return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer:
      return "OSXPlayer";
    case RuntimePlatform::Android:
      return "Android";
    case RuntimePlatform::IPhonePlayer:
      return "IPhonePlayer";
    case RuntimePlatform::LinuxPlayer:
    default:
      return "LinuxPlayer";
  }
}

bool Application::isMobilePlatform() {
  RuntimePlatform p = platform();
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

std::filesystem::path Application::persistentDataPath() { return PersistentDataPath(); }

NetworkReachability Application::internetReachability() {
  // Tests whether a value was set, not which one, so a set NotReachable also skips the interface
  // check.
  if (state().reachability) return *state().reachability;
  return CheckInterfaces();
}

void Application::SetInternetReachability(std::optional<NetworkReachability> reachability) {
  state().reachability = reachability;
}

void Application::Quit() {
  log::Info("Application quit requested");
  // Raised before the handler runs, so a handler that asks quitRequested() sees true.
  state().quitRequested = true;
  // A copy: the handler may replace itself.
  QuitHandler handler = state().quitHandler;
  if (handler) handler();
}

bool Application::quitRequested() { return state().quitRequested; }

void Application::SetQuitHandler(QuitHandler handler) { state().quitHandler = std::move(handler); }

bool Application::IsOpenableUrl(std::string_view url) {
  bool known = StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "mailto:");
  if (!known) return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    // Without the cast, bytes of 0x80 and above would be negative where char is signed, and every
    // non-ASCII address would be refused as a control character.
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

void Application::OpenURL(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    log::Error("OpenURL refused: " + std::string(url));
    return;
  }
  std::string address(url);
  // Copied as in Quit: replacing the stored function while it runs would destroy it in the middle
  // of its call.
  UrlOpener opener = state().urlOpener;
  if (opener) {
    opener(address);
  } else {
    state().openedUrls.push_back(std::move(address));
  }
}

void Application::SetUrlOpener(UrlOpener opener) { state().urlOpener = std::move(opener); }

const std::vector<std::string>& Application::openedUrls() { return state().openedUrls; }

bool Application::fullScreen() { return state().fullScreen; }

void Application::SetFullScreen(bool fullScreen) {
  // Stored before the handler runs, so if the handler calls ReportFullScreen with a different
  // outcome, that outcome stays.
  state().fullScreen = fullScreen;
  FullScreenHandler handler = state().fullScreenHandler;
  if (handler) handler(fullScreen);
}

void Application::ReportFullScreen(bool fullScreen) { state().fullScreen = fullScreen; }

void Application::SetFullScreenHandler(FullScreenHandler handler) { state().fullScreenHandler = std::move(handler); }

// Assigning a whole new State means a field added there is reset as well. References from
// openedUrls() stay valid but show an empty list.
void Application::ResetForTests() { state() = State{}; }

}  // namespace leapgrid
