/*
 * Tests the localization table with small JSON texts held in memory, and the choice of the content
 * folder through the environment. The table tests each load their own LocalizationTable rather
 * than Main(), so no language or listener carries over between them. The content root test changes
 * a variable of the whole process and puts it back at the end.
 */
#include "platform/services/localization_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/base/log.h"
#include "platform/services/content_root.h"

namespace leapgrid {
namespace {

// The three terms cover the states a lookup must tell apart: translated, English column left out,
// and English given as an empty text.
constexpr const char* kTable = R"({
  "version": 1,
  "languages": ["Chinese", "English"],
  "terms": [
    {"term": "保存成功", "Chinese": "保存成功", "English": "Saved"},
    {"term": "没有翻译", "Chinese": "没有翻译"},
    {"term": "空", "Chinese": "空", "English": ""}
  ]
})";

TEST(LocalizationTable, LooksUpTermsInTheCurrentLanguage) {
  LocalizationTable table;
  table.LoadFromText(kTable);
  EXPECT_EQ(table.CurrentLanguage(), "Chinese");
  EXPECT_EQ(table.GetTermTranslation("保存成功"), "保存成功");
  ASSERT_TRUE(table.SetCurrentLanguage("English"));
  EXPECT_EQ(table.GetTermTranslation("保存成功"), "Saved");
  EXPECT_EQ(table.GetTermTranslation("没有翻译"), "");  // held, not translated
  EXPECT_EQ(table.GetTermTranslation("空"), "");
  EXPECT_EQ(table.GetTermTranslation("不存在"), std::nullopt);
  EXPECT_EQ(table.GetTermTranslation("保存成功", "French"), std::nullopt);
  EXPECT_EQ(table.Terms(), (std::vector<std::string>{"保存成功", "没有翻译", "空"}));
}

TEST(LocalizationTable, ListenersHearEachRealChange) {
  LocalizationTable table;
  table.LoadFromText(kTable);
  std::vector<std::string> heard;
  const int id = table.AddLanguageChangedListener([&](const std::string& language) { heard.push_back(language); });
  table.SetCurrentLanguage("English");
  table.SetCurrentLanguage("English");  // no change, no call
  {
    // Captures the log while the refused switch runs, so the test can check that the message names
    // the language.
    log::ScopedCapture capture;
    EXPECT_FALSE(table.SetCurrentLanguage("Klingon"));
    EXPECT_TRUE(capture.Contains("Klingon"));
  }
  EXPECT_EQ(table.CurrentLanguage(), "English");
  table.SetCurrentLanguage("Chinese");
  table.RemoveLanguageChangedListener(id);
  table.SetCurrentLanguage("English");
  // Five switches give two calls: the first English and the Chinese are heard, the repeat and the
  // refused name are not, and the last English comes after the listener was removed.
  EXPECT_EQ(heard, (std::vector<std::string>{"English", "Chinese"}));
}

// Each case pairs a broken text with a fragment its error message must contain, so a text refused
// for the wrong reason fails too.
TEST(LocalizationTable, RefusesBrokenFilesAndKeepsWhatItHad) {
  const std::pair<const char*, const char*> cases[] = {
      {"not json", "not valid JSON"},
      {R"([])", "JSON object"},
      {R"({"version": 2, "languages": ["Chinese"], "terms": []})", "unsupported version 2"},
      {R"({"languages": ["Chinese"], "terms": []})", "version"},
      {R"({"version": 1, "languages": [], "terms": []})", "languages"},
      {R"({"version": 1, "languages": ["Chinese", "Chinese"], "terms": []})", "listed twice"},
      {R"({"version": 1, "languages": ["Chinese"], "terms": [{"term": "a"}, {"term": "a"}]})", "duplicate term \"a\""},
      {R"({"version": 1, "languages": ["Chinese"], "terms": [{"term": "a", "Englsh": "x"}]})", "unknown language \"Englsh\""},
      {R"({"version": 1, "languages": ["Chinese"], "terms": [{"Chinese": "x"}]})", "entry 0"},
      {R"({"version": 1, "languages": ["Chinese"], "terms": [{"term": "a", "Chinese": 3}]})", "strings"},
  };
  LocalizationTable table;
  table.LoadFromText(kTable);
  // English is not the language a new table starts in, so a load that wrongly reset the language
  // would show up below.
  table.SetCurrentLanguage("English");
  for (const auto& [text, message] : cases) {
    try {
      table.LoadFromText(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const LocalizationError& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }
  // "Saved" comes back only if the language list, the texts and the current language all survived
  // every refused load.
  EXPECT_EQ(table.GetTermTranslation("保存成功"), "Saved");
  EXPECT_EQ(table.Languages().size(), 2u);
  EXPECT_THROW(table.LoadFromFile("/nonexistent/translations.json"), LocalizationError);
}

TEST(ContentRoot, EnvironmentOverridesTheBuiltInFolder) {
  const char* saved = std::getenv("LEAPGRID_CONTENT_DIR");
  // Copies the value, because the pointer from getenv may no longer be valid once the variable is
  // changed.
  const std::string previous = saved != nullptr ? saved : "";
  ::unsetenv("LEAPGRID_CONTENT_DIR");
  // With the variable unset this needs the real table file at the compiled-in place.
  EXPECT_TRUE(std::filesystem::exists(ContentPath(LocalizationTable::kTableFile)));
  ::setenv("LEAPGRID_CONTENT_DIR", "/opt/leapgrid/content", 1);
  // Only the joined path is compared; the folder does not have to exist.
  EXPECT_EQ(ContentPath("localization/translations.json"),
            std::filesystem::path("/opt/leapgrid/content/localization/translations.json"));
  // Keeps a variable that was set but empty apart from one that was not set at all.
  if (saved != nullptr) {
    ::setenv("LEAPGRID_CONTENT_DIR", previous.c_str(), 1);
  } else {
    ::unsetenv("LEAPGRID_CONTENT_DIR");
  }
}

}  // namespace
}  // namespace leapgrid
