/*
 * Covers the path from a displayed text to its table entry: full-width marks become spaces,
 * trailing blanks are cut, and the result is the lookup term. The fixture tests use the main
 * table, whose current language is shared state, so it is set back to Chinese after each of them.
 * The last test loads the translation file into a table of its own and checks the rules that
 * lookups and callers depend on.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/shared/game_tools.h"
#include "platform/base/log.h"
#include "platform/base/utf8.h"
#include "platform/services/localization_table.h"

namespace leapgrid {
namespace {

// The two full-width commas turn into spaces in the lookup term, so this text itself differs from
// its key.
constexpr const char* kLivesText = "生命耗尽，观看广告后生命+30，是否继续";

class GameToolsTranslationTest : public ::testing::Test {
 protected:
  void TearDown() override { LocalizationTable::Main().SetCurrentLanguage(LocalizationTable::kChinese); }
};

TEST(GameToolsRemoveSpecialCharacter, ReplacesEachFullWidthMarkByOneSpace) {
  // The first row holds all eleven marks and expects eleven spaces: neighbouring marks are not
  // merged.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"！？：、。，；‘’“”", "           "},
      {kLivesText, "生命耗尽 观看广告后生命+30 是否继续"},
      {"a!?:,.;'\"", "a!?:,.;'\""},  // ASCII punctuation stays
      {"", ""},
      {"x\xE4\xB8y，", "x\xE4\xB8y "},  // malformed bytes pass through untouched
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(GameTools::RemoveSpecialCharacter(input), expected) << input;
}

TEST_F(GameToolsTranslationTest, LivesTextIsFoundUnderItsTermAndKeepsTheSampleNumber) {
  ASSERT_TRUE(LocalizationTable::Main().HasTerm("生命耗尽 观看广告后生命+30 是否继续"));
  ASSERT_TRUE(LocalizationTable::Main().SetCurrentLanguage(LocalizationTable::kEnglish));
  log::ScopedCapture capture;
  std::string english = GameTools::GetTranslation(kLivesText);
  EXPECT_NE(english, kLivesText);
  // Callers put the real number in place of the sample "30", so the translation must contain those
  // digits. After the replacement "+50" shows that the plus sign still stands before them.
  ASSERT_NE(english.find("30"), std::string::npos) << english;
  english.replace(english.find("30"), 2, "50");
  EXPECT_NE(english.find("+50"), std::string::npos) << english;
  // A trailing mark or blank does not change the term.
  EXPECT_EQ(GameTools::GetTranslation("是否保存？ "), GameTools::GetTranslation("是否保存"));
  // A failed lookup would log an error, so an empty capture proves that each text was found.
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(GameToolsTranslationTest, ChineseShowsTheTableText) {
  // The term has spaces where the text has commas; the Chinese entry brings the commas back.
  EXPECT_EQ(GameTools::GetTranslation(kLivesText), kLivesText);
  // The new-version notice carries the "0" that the caller replaces.
  EXPECT_EQ(GameTools::GetTranslation("有新版本"), "有新版本：0");
}

TEST_F(GameToolsTranslationTest, MissingOrEmptyTextGivesTheInputBack) {
  for (const char* language : {"Chinese", "English"}) {
    ASSERT_TRUE(LocalizationTable::Main().SetCurrentLanguage(language));
    log::ScopedCapture capture;
    EXPECT_EQ(GameTools::GetTranslation("没有这个词条，真的"), "没有这个词条，真的");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, log::Level::Error);
    // The message carries the text as the caller gave it, comma included, and not the normalized
    // term.
    EXPECT_EQ(capture.lines()[0].text, "Trans error: 没有这个词条，真的");
    capture.Clear();
    // Empty text is returned before any lookup, so nothing is logged.
    EXPECT_EQ(GameTools::GetTranslation(""), "");
    EXPECT_TRUE(capture.lines().empty());
  }
}

// The shipped table: every entry reachable, complete, and carrying the
// sample numbers that callers replace.
TEST(TranslationTableFile, EveryEntryIsReachableAndComplete) {
  LocalizationTable table;
  ASSERT_NO_THROW(table.LoadFromFile(LEAPGRID_CONTENT_DIR_FOR_TESTS "/localization/translations.json"));
  ASSERT_EQ(table.Languages(), (std::vector<std::string>{"Chinese", "English"}));
  ASSERT_GT(table.Terms().size(), 100u);
  // The runs of ASCII digits in a text.
  auto numbers = [](std::string_view text) {
    // A multiset ignores the order of the numbers, which may differ between languages, but still
    // counts repeats.
    std::multiset<std::string> found;
    std::string run;
    for (char c : text) {
      if (c >= '0' && c <= '9') {
        run.push_back(c);
      } else if (!run.empty()) {
        found.insert(run);
        run.clear();
      }
    }
    // A text that ends in digits leaves its last run open, so it is added here.
    if (!run.empty()) found.insert(run);
    return found;
  };
  for (const std::string& term : table.Terms()) {
    // Lookups use the normalized, trimmed text, so a term with a full-width mark or trailing blank
    // could never be found.
    EXPECT_EQ(utf8::TrimEnd(GameTools::RemoveSpecialCharacter(term)), term) << "term not in normal form: " << term;
    EXPECT_TRUE(utf8::IsValid(term)) << term;
    const std::string_view chinese = *table.GetTermTranslation(term, "Chinese");
    const std::string_view english = *table.GetTermTranslation(term, "English");
    EXPECT_FALSE(chinese.empty()) << term;
    EXPECT_FALSE(english.empty()) << term;
    EXPECT_EQ(numbers(chinese), numbers(english)) << "sample numbers differ: " << term;
  }
}

}  // namespace
}  // namespace leapgrid
