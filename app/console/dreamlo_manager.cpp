/*
 * Builds the requests for a dreamlo leaderboard and reads its answers; sending them is left to the
 * caller. Pipe lines and JSON are taken apart by separate readers that meet in ReadEntry, so both
 * forms follow the same field rules. The readers throw on bad input, and GetAllDataFromRequest
 * turns that into a log entry and nullopt. One bad entry therefore discards the whole answer.
 */
#include "app/console/dreamlo_manager.h"

#include <charconv>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "build_settings.h"
#include "platform/base/json_text.h"
#include "platform/base/log.h"
#include "platform/net/url_escape.h"

namespace leapgrid {
namespace {

// Takes the full text or throws: "12" gives 12, while "12a", " 12", "+12" and an empty text are
// refused, as is a value beyond 32 bits.
int32_t ReadInt32(std::string_view text, std::string_view what) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || rest != end || text.empty()) {
    throw std::invalid_argument(std::string(what) + " is not an integer: \"" + std::string(text) + "\"");
  }
  return value;
}

// Throws on a broken escape instead of keeping the raw text; `what` names the field in the
// message.
std::string Unescaped(std::string_view text, std::string_view what) {
  std::optional<std::string> plain = FormUnescape(text);
  if (!plain) throw std::invalid_argument(std::string(what) + " has a broken escape: \"" + std::string(text) + "\"");
  return *plain;
}

DreamloData ReadEntry(std::string_view name, std::string_view score, std::string_view seconds, std::string_view text,
                      std::string_view date) {
  DreamloData entry;
  entry.name = Unescaped(name, "name");
  entry.score = ReadInt32(score, "score");
  entry.seconds = ReadInt32(seconds, "seconds");
  entry.text = Unescaped(text, "text");
  entry.addTime = DateTime::Parse(date);
  return entry;
}

// Keeps empty parts, so field positions hold: "a||b" gives "a", "" and "b", and an empty text
// gives one empty part. The parts are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t begin = 0;
  while (true) {
    const size_t at = text.find(separator, begin);
    parts.push_back(text.substr(begin, at == std::string_view::npos ? std::string_view::npos : at - begin));
    if (at == std::string_view::npos) return parts;
    begin = at + 1;
  }
}

std::vector<DreamloData> ReadPipe(std::string_view answer) {
  std::vector<DreamloData> entries;
  for (std::string_view line : Split(answer, '\n')) {
    // Lines may end in "\r\n"; a "\r" left over would end up in the last field, the date.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // An answer ending in a newline leaves an empty last part, which is not an entry.
    if (line.empty()) continue;
    const std::vector<std::string_view> fields = Split(line, '|');
    // Further fields after the fifth are accepted and ignored, but a "|" inside an earlier field
    // would shift those after it.
    if (fields.size() < 5) throw std::invalid_argument("a line has fewer than five fields: \"" + std::string(line) + "\"");
    entries.push_back(ReadEntry(fields[0], fields[1], fields[2], fields[3], fields[4]));
  }
  return entries;
}

// The service writes every field as text; numbers are accepted too.
std::string FieldText(const nlohmann::json& entry, const char* key) {
  const auto it = entry.find(key);
  if (it == entry.end() || it->is_null()) throw std::invalid_argument(std::string("an entry has no \"") + key + "\"");
  if (it->is_string()) return it->get<std::string>();
  // Turned into text so that ReadInt32 checks numbers and strings alike: 120 becomes "120", and a
  // value beyond 32 bits fails there.
  if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
  throw std::invalid_argument(std::string("an entry's \"") + key + "\" is neither text nor an integer");
}

DreamloData ReadJsonEntry(const nlohmann::json& entry) {
  if (!entry.is_object()) throw std::invalid_argument("an entry is not an object");
  // The strings are temporaries that live until this full expression ends, long enough for the
  // views ReadEntry takes, since the entry stores its own copies.
  return ReadEntry(FieldText(entry, "name"), FieldText(entry, "score"), FieldText(entry, "seconds"),
                   FieldText(entry, "text"), FieldText(entry, "date"));
}

std::vector<DreamloData> ReadJson(std::string_view answer) {
  const nlohmann::json root = ParseJsonText(answer, "the leaderboard answer");
  if (!root.is_object()) throw std::invalid_argument("the leaderboard answer is not an object");
  const auto dreamlo = root.find("dreamlo");
  if (dreamlo == root.end() || !dreamlo->is_object()) throw std::invalid_argument("the answer has no \"dreamlo\"");
  std::vector<DreamloData> entries;
  const auto board = dreamlo->find("leaderboard");
  // A missing leaderboard or entry means an empty board and gives an empty list, while a missing
  // "dreamlo" object above is an error.
  if (board == dreamlo->end() || !board->is_object()) return entries;
  const auto entry = board->find("entry");
  if (entry == board->end() || entry->is_null()) return entries;
  if (entry->is_array()) {
    for (const nlohmann::json& one : *entry) entries.push_back(ReadJsonEntry(one));
  } else {
    // A board with a single entry holds it as a plain object instead of an array of one.
    entries.push_back(ReadJsonEntry(*entry));
  }
  return entries;
}

// Score 5 for name "A" with text "hi" ends in "/add/A/5/0/hi" when the word is "add". Name and
// text are escaped because they stand between slashes; the code and the word go in as they are.
std::string AddUrl(std::string_view privateCode, std::string_view word, std::string_view name, int32_t score,
                   std::string_view text) {
  return DreamloManager::BaseUrl() + std::string(privateCode) + "/" + std::string(word) + "/" + EscapeQueryValue(name) +
         "/" + std::to_string(score) + "/0/" + EscapeQueryValue(text);
}

}  // namespace

// "lb/" is appended directly, so the configured URL has to end with a slash.
std::string DreamloManager::BaseUrl() { return std::string(build::kDreamloUrl) + "lb/"; }

// Asks for the pipe form, so the answer has to be read with DataType::Pipe.
HttpRequest DreamloManager::GetWebRequestByName(std::string_view publicCode, std::string_view name) {
  return HttpRequest::Get(BaseUrl() + std::string(publicCode) + "/pipe-get/" + EscapeQueryValue(name));
}

HttpRequest DreamloManager::GetPrivateWebRequest(std::string_view privateCode, std::string_view name, int32_t score,
                                                 std::string_view text) {
  return HttpRequest::Get(AddUrl(privateCode, "add", name, score, text));
}

// The data type chosen here must also be passed when reading the answer; a value outside the enum
// gives nullopt and no request.
std::optional<HttpRequest> DreamloManager::GetReturnedPrivateWebRequest(std::string_view privateCode,
                                                                        std::string_view name, int32_t score,
                                                                        std::string_view text, DataType dataType) {
  switch (dataType) {
    case DataType::Pipe: return HttpRequest::Get(AddUrl(privateCode, "add-pipe", name, score, text));
    case DataType::Json: return HttpRequest::Get(AddUrl(privateCode, "add-json", name, score, text));
  }
  return std::nullopt;
}

std::optional<HttpRequest> DreamloManager::GetPublicWebRequest(std::string_view publicCode, DataType dataType) {
  switch (dataType) {
    case DataType::Pipe: return HttpRequest::Get(BaseUrl() + std::string(publicCode) + "/pipe");
    case DataType::Json: return HttpRequest::Get(BaseUrl() + std::string(publicCode) + "/json");
  }
  return std::nullopt;
}

std::optional<std::vector<DreamloData>> DreamloManager::GetAllDataFromRequest(std::string_view requestText,
                                                                             DataType dataType) {
  std::vector<DreamloData> entries;
  try {
    switch (dataType) {
      case DataType::Pipe: entries = ReadPipe(requestText); break;
      case DataType::Json: entries = ReadJson(requestText); break;
      default: return std::nullopt;
    }
  } catch (const std::exception& error) {
    log::Error(std::string("GetAllDataFromRequest Error: ") + error.what());
    return std::nullopt;
  }
  // An empty board gives nullopt just as a failed read does, but without a log entry. A returned
  // list thus has at least one entry.
  if (entries.empty()) return std::nullopt;
  return entries;
}

std::optional<DreamloData> DreamloManager::GetFirstDataFromRequest(std::string_view requestText, DataType dataType) {
  std::optional<std::vector<DreamloData>> entries = GetAllDataFromRequest(requestText, dataType);
  if (!entries) return std::nullopt;
  // front() relies on that list never being empty. The entry is the first in the answer's own
  // order; nothing is sorted here.
  return entries->front();
}

}  // namespace leapgrid
