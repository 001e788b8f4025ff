/*
 * Parses the JSON translation table, checks it and answers lookups by term and language.
 * LoadFromFile reads the bytes and hands them to LoadFromText, which builds new lists in locals
 * and moves them into the members only after the last check. A language's position in languages_
 * is also its index in every row of texts_, so the two must be replaced together. A change of
 * language, asked for by a caller or forced by a load, goes through SetCurrentLanguage, which
 * calls the listeners.
 */
#include "platform/services/localization_table.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/base/log.h"
#include "platform/services/content_root.h"

namespace leapgrid {
namespace {

using nlohmann::json;

// Names the key column of an entry; every other column must be a listed language.
constexpr std::string_view kTermKey = "term";

std::string EntryError(std::size_t index, std::string_view what) {
  return "localization entry " + std::to_string(index) + ": " + std::string(what);
}

}  // namespace

// The lambda runs once, on the first call, so a failed load is not tried again here. The table is
// never deleted, which keeps the reference usable even while other static objects are destroyed at
// exit.
LocalizationTable& LocalizationTable::Main() {
  static LocalizationTable* table = [] {
    auto* created = new LocalizationTable();
    const std::filesystem::path path = ContentPath(kTableFile);
    try {
      created->LoadFromFile(path);
    } catch (const LocalizationError& error) {
      log::Error(std::string("Localization table not loaded: ") + error.what());
    }
    return created;
  }();
  return *table;
}

void LocalizationTable::LoadFromFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LocalizationError("cannot open localization table " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file gets past this check and is refused by the parser as invalid JSON.
  if (in.bad()) throw LocalizationError("cannot read localization table " + path.string());
  try {
    LoadFromText(text.str());
  } catch (const LocalizationError& error) {
    // Puts the path in front, since LoadFromText does not know where its text came from.
    throw LocalizationError(path.string() + ": " + error.what());
  }
}

void LocalizationTable::LoadFromText(std::string_view text) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& error) {
    throw LocalizationError(std::string("not valid JSON: ") + error.what());
  }
  if (!root.is_object()) throw LocalizationError("the table must be a JSON object");
  const auto version = root.find("version");
  if (version == root.end() || !version->is_number_integer()) throw LocalizationError("missing \"version\"");
  if (version->get<int64_t>() != kFormatVersion) {
    throw LocalizationError("unsupported version " + version->dump() + " (this build reads " +
                            std::to_string(kFormatVersion) + ")");
  }

  const auto languagesIt = root.find("languages");
  if (languagesIt == root.end() || !languagesIt->is_array() || languagesIt->empty()) {
    throw LocalizationError("\"languages\" must be a non-empty array of names");
  }
  std::vector<std::string> languages;
  for (const json& name : *languagesIt) {
    if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
      throw LocalizationError("\"languages\" must hold non-empty names");
    }
    const auto& value = name.get_ref<const std::string&>();
    // Entries keep their key under "term", so a language of that name could not have a column of
    // its own.
    if (value == kTermKey) throw LocalizationError("\"term\" cannot be a language name");
    if (std::find(languages.begin(), languages.end(), value) != languages.end()) {
      throw LocalizationError("language \"" + value + "\" listed twice");
    }
    languages.push_back(value);
  }

  const auto termsIt = root.find("terms");
  if (termsIt == root.end() || !termsIt->is_array()) throw LocalizationError("\"terms\" must be an array");
  std::vector<std::string> terms;
  // Taking the member's type keeps its hash and comparison, so the finished map can simply be
  // moved in.
  decltype(texts_) texts;
  terms.reserve(termsIt->size());
  for (std::size_t index = 0; index < termsIt->size(); ++index) {
    const json& entry = (*termsIt)[index];
    if (!entry.is_object()) throw LocalizationError(EntryError(index, "must be an object"));
    const auto term = entry.find(kTermKey);
    if (term == entry.end() || !term->is_string() || term->get_ref<const std::string&>().empty()) {
      throw LocalizationError(EntryError(index, "needs a non-empty \"term\""));
    }
    const std::string& key = term->get_ref<const std::string&>();
    // Starts with one empty text per language, so a column the entry leaves out stays empty. With
    // Chinese and English listed, an entry that has only "Chinese": "A" becomes {"A", ""}.
    std::vector<std::string> row(languages.size());
    for (const auto& [column, value] : entry.items()) {
      if (column == kTermKey) continue;
      const auto language = std::find(languages.begin(), languages.end(), column);
      if (language == languages.end()) {
        throw LocalizationError(EntryError(index, "\"" + key + "\" has an unknown language \"" + column + "\""));
      }
      if (!value.is_string()) throw LocalizationError(EntryError(index, "\"" + key + "\": texts must be strings"));
      // The text goes to the language's place in the list, whatever order the entry names its
      // columns in.
      row[static_cast<std::size_t>(std::distance(languages.begin(), language))] = value.get<std::string>();
    }
    // emplace reports false when the key is already there. `key` refers into the parsed JSON, not
    // the map, so it stays valid for the message and for terms below.
    if (!texts.emplace(key, std::move(row)).second) {
      throw LocalizationError(EntryError(index, "duplicate term \"" + key + "\""));
    }
    terms.push_back(key);
  }

  // Nothing from here on refuses the input; each throw for bad data comes before the first member
  // changes.
  languages_ = std::move(languages);
  terms_ = std::move(terms);
  texts_ = std::move(texts);
  // Must follow the moves, because HasLanguage and SetCurrentLanguage look at languages_. front()
  // exists since an empty list was refused above. If the new table still holds the current
  // language, no listener is called.
  if (!HasLanguage(currentLanguage_)) SetCurrentLanguage(languages_.front());
}

bool LocalizationTable::HasLanguage(std::string_view language) const {
  return std::find(languages_.begin(), languages_.end(), language) != languages_.end();
}

bool LocalizationTable::SetCurrentLanguage(std::string_view language) {
  if (!HasLanguage(language)) {
    log::Error("Unknown language: " + std::string(language));
    return false;
  }
  // Choosing the current language again succeeds without calling anyone.
  if (language == currentLanguage_) return true;
  currentLanguage_ = std::string(language);
  // A listener may add or remove listeners; work on a copy.
  const auto listeners = listeners_;
  // Because of the copy, a listener removed during this round is still called in it, and one added
  // first hears the next change.
  for (const auto& [id, listener] : listeners) listener(currentLanguage_);
  return true;
}

int LocalizationTable::AddLanguageChangedListener(LanguageChanged listener) {
  // Ids count up from 1 and are not reused after a removal.
  const int id = nextListenerId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void LocalizationTable::RemoveLanguageChangedListener(int id) {
  // An id that is not registered removes nothing.
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

std::optional<std::string_view> LocalizationTable::GetTermTranslation(std::string_view term) const {
  return GetTermTranslation(term, currentLanguage_);
}

std::optional<std::string_view> LocalizationTable::GetTermTranslation(std::string_view term,
                                                                      std::string_view language) const {
  const auto column = std::find(languages_.begin(), languages_.end(), language);
  if (column == languages_.end()) return std::nullopt;
  // The map's transparent hash and comparison let it search by string_view without building a
  // std::string.
  const auto row = texts_.find(term);
  if (row == texts_.end()) return std::nullopt;
  // The index is in range because each row was made with one slot per language. The view points
  // into the table's own string, so it must not be kept across a later successful load.
  return std::string_view(row->second[static_cast<std::size_t>(std::distance(languages_.begin(), column))]);
}

bool LocalizationTable::HasTerm(std::string_view term) const { return texts_.find(term) != texts_.end(); }

}  // namespace leapgrid
