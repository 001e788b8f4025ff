// The localization table: translated texts per language, keyed by term, and
// the current language.
//
// A term is the key under which a UI text is filed (the game derives it from
// the Chinese text; see GameTools::GetTranslation). Each term holds one text
// per language. The table file is JSON, described in
// content/localization/README.md. Loading is all or nothing: a file that does
// not parse or breaks a rule (unknown version, duplicate term, unknown
// language column) raises LocalizationError and leaves the table as it was.
//
// Everything runs on the main thread; nothing here is guarded.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace leapgrid {

class LocalizationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LocalizationTable {
 public:
  // The languages the game ships. Chinese is the source language of the UI
  // texts and the language a run starts in.
  static constexpr std::string_view kChinese = "Chinese";
  static constexpr std::string_view kEnglish = "English";
  static constexpr int kFormatVersion = 1;
  // The game's table file, relative to the content root.
  static constexpr std::string_view kTableFile = "localization/translations.json";

  using LanguageChanged = std::function<void(const std::string& language)>;

  // An empty table with no languages; the current language is Chinese.
  LocalizationTable() = default;
  LocalizationTable(const LocalizationTable&) = delete;
  LocalizationTable& operator=(const LocalizationTable&) = delete;

  // The game's table. On first use it loads kTableFile from the content root
  // (platform/services/content_root.h); a file that cannot be loaded is
  // logged as an error and leaves the table empty, so every lookup misses and
  // the game shows its Chinese texts.
  static LocalizationTable& Main();

  void LoadFromFile(const std::filesystem::path& path);
  void LoadFromText(std::string_view json);

  // Languages in the order of the file.
  const std::vector<std::string>& Languages() const { return languages_; }
  bool HasLanguage(std::string_view language) const;

  const std::string& CurrentLanguage() const { return currentLanguage_; }
  // Switches the language and tells every listener when it changed. A
  // language the table does not hold is refused (logged, false returned).
  bool SetCurrentLanguage(std::string_view language);

  // Listeners run after every change of the current language, in the order
  // added. The id removes the listener again.
  int AddLanguageChangedListener(LanguageChanged listener);
  void RemoveLanguageChangedListener(int id);

  // The text of `term` in the current language (or in `language`): nullopt
  // when the term or the language is missing; an empty view when the entry
  // exists but is not translated yet.
  std::optional<std::string_view> GetTermTranslation(std::string_view term) const;
  std::optional<std::string_view> GetTermTranslation(std::string_view term, std::string_view language) const;

  bool HasTerm(std::string_view term) const;
  // All terms in the order of the file.
  const std::vector<std::string>& Terms() const { return terms_; }

 private:
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };

  std::vector<std::string> languages_;
  std::vector<std::string> terms_;
  // term -> one text per entry of languages_
  std::unordered_map<std::string, std::vector<std::string>, StringHash, std::equal_to<>> texts_;
  std::string currentLanguage_{kChinese};
  std::vector<std::pair<int, LanguageChanged>> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace leapgrid
