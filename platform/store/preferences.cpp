/*
 * Keeps preferences in a JSON object in memory and sends the whole object to a background writer
 * after a change. Getters read memory only; setters go through Set and Write, which first collects
 * the results of earlier writes and then submits a new image. A process-wide list of open stores
 * lets a new store wait for another one's pending write before it reads the same file.
 */
#include "platform/store/preferences.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/base/json_text.h"
#include "platform/base/log.h"
#include "platform/store/atomic_file.h"
#include "platform/store/data_folder.h"

namespace leapgrid {
namespace {

// The stores open in this process, so that a store opening a file reads what
// another one last handed to its writer.
std::vector<PreferenceStore*>& OpenStores() {
  // A store's constructor calls this before it completes, so the list is destroyed after the
  // static store in Shared, whose destructor still uses it.
  static std::vector<PreferenceStore*> stores;
  return stores;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path path, BackgroundFileWriter::WriteOperation write)
    : path_(std::move(path)), writer_(std::move(write)) {
  for (PreferenceStore* other : OpenStores()) {
    if (other->path_ == path_) other->Finish();
  }
  // Registered before the file is read, because the early returns below also leave a working store
  // that others must find.
  OpenStores().push_back(this);
  std::optional<std::string> text;
  try {
    text = ReadWholeFile(path_);
  } catch (const StoreIoError& error) {
    log::Warning(std::string("Preferences unreadable: ") + error.what());
    return;
  }
  if (!text) return;
  try {
    nlohmann::json parsed = ParseJsonText(*text, "preferences");
    // Valid JSON that is not an object, such as [1], is treated like a parse failure and falls
    // through to the move aside.
    if (parsed.is_object()) {
      values_ = std::move(parsed);
      return;
    }
  } catch (const JsonTextError&) {
  }
  std::filesystem::path aside = path_;
  aside += ".damaged";
  std::error_code error;
  std::filesystem::rename(path_, aside, error);
  log::Warning("Preferences damaged, moved to " + aside.string());
}

PreferenceStore::~PreferenceStore() {
  Finish();
  // Removed only after Finish; a pointer left in the list would dangle for the next store opened.
  std::erase(OpenStores(), this);
}

PreferenceStore& PreferenceStore::Shared() {
  // The folder is looked up once, on the first call, so a later SetPersistentDataPath does not
  // move this store.
  static PreferenceStore store(PersistentDataPath() / kFileName);
  return store;
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_integer()) return defaultValue;
  return it->get<int>();
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_float()) return defaultValue;
  return it->get<float>();
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_string()) return defaultValue;
  return it->get<std::string>();
}

void PreferenceStore::SetInt(const std::string& key, int value) { Set(key, value); }
// Stored as a double so that a whole value such as 1.0 stays a float in JSON.
void PreferenceStore::SetFloat(const std::string& key, float value) { Set(key, static_cast<double>(value)); }
void PreferenceStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool PreferenceStore::HasKey(const std::string& key) const { return values_.contains(key); }

void PreferenceStore::DeleteKey(const std::string& key) {
  // Deleting an absent key changes nothing and so costs no write.
  if (values_.erase(key) > 0) Write();
}

void PreferenceStore::DeleteAll() {
  values_ = nlohmann::json::object();
  Write();
}

void PreferenceStore::Set(const std::string& key, nlohmann::json value) {
  auto it = values_.find(key);
  // The JSON library calls 1 and 1.0 equal, so the types are compared too; otherwise SetFloat 1.0
  // over a stored integer 1 would be dropped and GetFloat would keep giving its default.
  if (it != values_.end() && *it == value && it->type() == value.type()) return;
  values_[key] = std::move(value);
  Write();
}

void PreferenceStore::Finish() {
  // The writer must be done first, or the outcome of the last write would be missed.
  writer_.Finish();
  TakeWriteOutcomes();
}

void PreferenceStore::Write() {
  TakeWriteOutcomes();
  // Text that is not valid UTF-8 gets replacement characters; the default handler would throw
  // instead.
  writer_.Submit(path_, values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

// Logs only the step from success to failure: the outcomes fail, fail, ok, fail give two log
// lines. The stored error is updated after the check, so it still describes the previous write
// there.
void PreferenceStore::TakeWriteOutcomes() {
  for (BackgroundFileWriter::Outcome& outcome : writer_.TakeOutcomes()) {
    // A full disk fails every write of a slider drag: one line is enough.
    if (outcome.error && !lastWriteError_) log::Error("Preferences not saved: " + *outcome.error);
    lastWriteError_ = std::move(outcome.error);
  }
}

}  // namespace leapgrid
