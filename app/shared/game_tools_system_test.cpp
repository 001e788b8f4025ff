/*
 * Checks that the clipboard and link helpers reach the platform services and that copying is
 * logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shared/game_tools.h"
#include "platform/base/log.h"
#include "platform/services/application.h"
#include "platform/services/clipboard.h"

namespace leapgrid {
namespace {

TEST(GameToolsSystemTest, CopiedTextIsPastedBackAndLogged) {
  // The test expects an empty clipboard right after this call and repeats it at the end.
  Clipboard::SetBackend(nullptr);
  EXPECT_EQ(GameTools::PasteString(), "") << "an empty clipboard";
  log::ScopedCapture capture;
  GameTools::CopyString("H4sIAAAAAAAA/level");
  EXPECT_EQ(GameTools::PasteString(), "H4sIAAAAAAAA/level");
  EXPECT_TRUE(capture.Contains("CopyString: H4sIAAAAAAAA/level"));
  Clipboard::SetBackend(nullptr);
}

TEST(GameToolsSystemTest, OpenUrlGoesThroughTheApplication) {
  Application::ResetForTests();
  log::ScopedCapture capture;
  GameTools::OpenURL("https://example.com/rate");
  GameTools::OpenURL("file:///etc/passwd");
  // OpenURL forwards both links, so it is Application that keeps the file link out of the list.
  EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{"https://example.com/rate"});
  Application::ResetForTests();
}

}  // namespace
}  // namespace leapgrid
