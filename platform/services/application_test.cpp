/*
 * Covers the application state, the screening of addresses, the start of a system program and the
 * clipboard. Handlers, openers and backends are replaced by small recorders that write into locals
 * of the test, so each check reads what was passed on. Application and Clipboard state is shared
 * by the whole process, so the tests put it back themselves.
 */
#include "platform/services/application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_settings.h"
#include "platform/base/log.h"
#include "platform/services/clipboard.h"
#include "platform/services/system_url_opener.h"

namespace leapgrid {
namespace {

class ApplicationTest : public ::testing::Test {
 protected:
  ApplicationTest() { Application::ResetForTests(); }
  // Handlers installed below capture locals by reference; this drops them before a later test
  // could call them.
  ~ApplicationTest() override { Application::ResetForTests(); }
};

TEST_F(ApplicationTest, FactsOfTheBuild) {
  EXPECT_EQ(Application::version(), build::kVersion);
  // Holds only where none of the other platform macros is defined.
  EXPECT_EQ(Application::PlatformName(Application::platform()), "LinuxPlayer");
  EXPECT_FALSE(Application::isMobilePlatform());

  // Set values bypass the interface check, so the result does not depend on the network of the
  // machine running the test.
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
  Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
}

TEST_F(ApplicationTest, QuitRaisesTheFlagAndRunsTheHandler) {
  int quits = 0;
  Application::SetQuitHandler([&] { ++quits; });
  EXPECT_FALSE(Application::quitRequested());
  Application::Quit();
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_EQ(quits, 1);
}

TEST_F(ApplicationTest, FullScreenWishesReachTheWindowAndItsOwnChangesDoNot) {
  std::vector<bool> asked;
  Application::SetFullScreenHandler([&](bool on) { asked.push_back(on); });
  EXPECT_FALSE(Application::fullScreen());
  Application::SetFullScreen(true);
  EXPECT_TRUE(Application::fullScreen());
  Application::ReportFullScreen(false);  // the player pressed F11 in the window
  EXPECT_FALSE(Application::fullScreen());
  // One entry only: the reported change moved the flag without asking the window again.
  EXPECT_EQ(asked, std::vector<bool>{true});
}

TEST_F(ApplicationTest, OnlyWebAndMailAddressesAreOpened) {
  struct Case {
    const char* url;
    bool opened;
  };
  // Three of the nine pass. The others fail on the scheme, on a missing scheme, or on a space or
  // line break in an otherwise accepted address.
  const Case cases[] = {
      {"https://example.com/level?id=12", true},
      {"HTTP://example.com", true},
      {"mailto:maker@example.com", true},
      {"file:///etc/passwd", false},
      {"--help", false},
      {"javascript:alert(1)", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--x", false},
      {"", false},
  };
  log::ScopedCapture capture;
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    Application::OpenURL(c.url);
    if (c.opened) expected.push_back(c.url);
  }
  // No opener is installed yet, so accepted addresses land in the recorder; comparing whole lists
  // also proves that the refused ones are absent and the order is kept.
  EXPECT_EQ(Application::openedUrls(), expected);
  EXPECT_TRUE(capture.Contains("OpenURL refused: file:///etc/passwd"));

  std::vector<std::string> seen;
  Application::SetUrlOpener([&](const std::string& url) { seen.push_back(url); });
  Application::OpenURL("https://example.com");
  EXPECT_EQ(seen, std::vector<std::string>{"https://example.com"});
}

TEST_F(ApplicationTest, AMissingSystemProgramIsReported) {
  log::ScopedCapture capture;
  // A shell would end the command at the semicolon and exit with 1, yet the start is expected to
  // succeed.
  EXPECT_TRUE(SpawnDetached("true", "x; exit 1"));
  EXPECT_FALSE(SpawnDetached("leapgrid-no-such-program", "x"));
  EXPECT_TRUE(capture.Contains("Cannot start leapgrid-no-such-program"));
}

TEST(ClipboardTest, TextRoundTripsAndABackendCanBeInstalled) {
  // This test has no fixture, so it installs a fresh memory clipboard itself, here and at the end.
  Clipboard::SetBackend(nullptr);
  EXPECT_EQ(Clipboard::GetText(), "");
  Clipboard::SetText("H4sIAAAAAAAAA関卡");
  EXPECT_EQ(Clipboard::GetText(), "H4sIAAAAAAAAA関卡");

  class Recording final : public ClipboardBackend {
   public:
    // The clipboard takes ownership of the backend, so the count lives in the test and is reached
    // through a pointer.
    explicit Recording(int* sets) : sets_(sets) {}
    void SetText(std::string_view text) override {
      ++*sets_;
      text_ = text;
    }
    std::string GetText() const override { return text_; }

   private:
    int* sets_;
    std::string text_;
  };
  int sets = 0;
  Clipboard::SetBackend(std::make_unique<Recording>(&sets));
  Clipboard::SetText("level");
  EXPECT_EQ(sets, 1);
  EXPECT_EQ(Clipboard::GetText(), "level");
  Clipboard::SetBackend(nullptr);
  EXPECT_EQ(Clipboard::GetText(), "") << "a fresh memory clipboard";
}

}  // namespace
}  // namespace leapgrid
