/*
 * Keeps events in a file and in a matching in-memory queue, and posts them in batches from a
 * per-frame system. SendEvent appends to the file first and to pending_ second; Update sends the
 * front of pending_ when nothing is in flight and the retry time has passed; the answer's callback
 * calls Acknowledge, which drops what was taken and records the last number. Load rebuilds
 * pending_ from the two files at Start. Until Start has succeeded, events are ignored and nothing
 * is sent.
 */
#include "app/online/queued_analytics_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "platform/base/date_time.h"
#include "platform/base/log.h"
#include "platform/net/http_client.h"
#include "platform/net/url_escape.h"
#include "platform/store/data_folder.h"

namespace leapgrid {
namespace {

// What the statistics server accepts of an event's id and value.
constexpr size_t kMaxEventBytes = 256;

std::string NewInstallationId() {
  std::random_device random;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id += kDigits[random() % 16];
  return id;
}

std::optional<int64_t> Whole(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Splits at tabs and keeps empty fields, so two tabs in a row give an empty one between them. The
// views point into the text behind `line`, which must outlive them.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t begin = 0;
  for (size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', begin)) {
    fields.push_back(line.substr(begin, tab - begin));
    begin = tab + 1;
  }
  fields.push_back(line.substr(begin));
  return fields;
}

}  // namespace

QueuedAnalyticsSink::QueuedAnalyticsSink(Engine& engine, Options options)
    : engine_(engine), options_(std::move(options)) {
  system_ = engine_.AddSystem(FramePhase::Update, "QueuedAnalyticsSink", [this] { Update(); });
}

QueuedAnalyticsSink::~QueuedAnalyticsSink() {
  // The system holds `this` and so does the pending request's callback, so both are ended before
  // the members go.
  engine_.RemoveSystem(system_);
  if (inFlight_) inFlight_->Abort();
}

// Both parameters are ignored: the address and application id come from the options. After a
// failed Load started_ stays false, and a later call tries again.
void QueuedAnalyticsSink::Start(const std::string&, const std::string&) {
  if (started_) return;
  const std::filesystem::path folder = options_.folder.empty() ? PersistentDataPath() : options_.folder;
  queueFile_ = folder / "analytics_queue";
  stateFile_ = folder / "analytics_state";
  try {
    Load();
    started_ = true;
  } catch (const std::exception& e) {
    log::Warning(std::string("Analytics queue unusable, events are not kept: ") + e.what());
  }
}

void QueuedAnalyticsSink::Load() {
  std::ifstream state(stateFile_);
  std::string ackedText;
  if (state && std::getline(state, installation_) && std::getline(state, ackedText)) {
    acked_ = Whole(ackedText).value_or(0);
  } else {
    installation_ = NewInstallationId();
    acked_ = 0;
    SaveState();
  }
  // Matters when the queue file is empty: with acked_ at 5 the next event is 6, not a number the
  // server has already taken.
  nextSeq_ = acked_ + 1;

  std::ifstream queue(queueFile_, std::ios::binary);
  std::stringstream whole;
  whole << queue.rdbuf();
  const std::string text = whole.str();
  size_t begin = 0;
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', begin)) {
    const std::vector<std::string_view> fields = Fields(std::string_view(text).substr(begin, end - begin));
    begin = end + 1;
    // Escaping on write keeps tabs and newlines out of the fields, so a whole line has exactly
    // four.
    if (fields.size() != 4) continue;
    const std::optional<int64_t> seq = Whole(fields[0]);
    const std::optional<int64_t> ticks = Whole(fields[1]);
    std::optional<std::string> id = FormUnescape(fields[2]);
    std::optional<std::string> value = FormUnescape(fields[3]);
    if (!seq || !ticks || !id || !value) continue;
    nextSeq_ = std::max(nextSeq_, *seq + 1);
    // Lines up to acked_ may still be in the file, because it is emptied only once everything was
    // taken.
    if (*seq > acked_) pending_.push_back({*seq, *ticks, std::move(*id), std::move(*value)});
  }
  // A line torn by a crash is dropped, so the next one starts clean.
  if (begin < text.size()) std::filesystem::resize_file(queueFile_, begin);
}

void QueuedAnalyticsSink::SaveState() const {
  // Written beside the target and renamed over it, so the state file is never seen half written.
  // The inner scope closes the stream before the rename.
  const std::filesystem::path temporary = stateFile_.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << installation_ << '\n' << acked_ << '\n';
    if (!out.flush()) throw std::runtime_error("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, stateFile_);
}

void QueuedAnalyticsSink::SendEvent(const std::string& eventId, const std::string& value) {
  if (!started_) return;
  if (eventId.empty() || eventId.size() > kMaxEventBytes || value.size() > kMaxEventBytes) {
    log::Warning("Analytics event refused (empty or too long): " + eventId.substr(0, 64));
    return;
  }
  // The time is taken when the event is queued, not when it is sent.
  Entry entry{nextSeq_, DateTime::UtcNow().Ticks(), eventId, value};
  const std::string line = std::to_string(entry.seq) + '\t' + std::to_string(entry.ticks) + '\t' +
                           EscapeQueryValue(entry.id) + '\t' + EscapeQueryValue(entry.value) + '\n';
  // One write of the whole line: a crash leaves it whole or torn, never mixed.
  const int fd = ::open(queueFile_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  const bool written = fd >= 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  if (fd >= 0) ::close(fd);
  if (!written) {
    log::Warning("Analytics event not queued (cannot write " + queueFile_.string() + ")");
    return;
  }
  // Counted up only after the write worked, so a failed event uses no number.
  ++nextSeq_;
  pending_.push_back(std::move(entry));
}

void QueuedAnalyticsSink::Update() {
  if (!started_ || pending_.empty() || (inFlight_ && !inFlight_->isDone())) return;
  if (engine_.time().unscaledTimeAsDouble() < retryAt_) return;
  SendBatch();
}

void QueuedAnalyticsSink::SendBatch() {
  HttpClient* http = HttpClient::Of(engine_);
  if (!http) return;
  nlohmann::json events = nlohmann::json::array();
  const size_t count = std::min(options_.batchSize, pending_.size());
  for (size_t i = 0; i < count; ++i) {
    const Entry& entry = pending_[i];
    events.push_back({{"Seq", entry.seq}, {"Id", entry.id}, {"Value", entry.value}, {"Time", entry.ticks}});
  }
  // Fixed now, because events queued while the request is under way must not be acknowledged with
  // it. Update has made sure pending_ is not empty.
  const int64_t lastSeq = pending_[count - 1].seq;
  HttpRequest request = HttpRequest::Post(
      options_.serverUrl + "/Analytics/Events/" + EscapeQueryValue(options_.appId),
      nlohmann::json{{"Events", std::move(events)}}.dump(), options_.timeoutSeconds);
  request.headers.emplace_back("Player-Id", installation_);
  request.headers.emplace_back("Content-Type", "application/json");
  inFlight_ = http->Send(std::move(request), [this, lastSeq](WebRequest& answer) {
    // Only a reply of exactly "OK" counts; anything else keeps the batch at the front of pending_
    // for the next try.
    if (answer.result() == WebRequest::Result::Success && answer.text() == "OK") {
      Acknowledge(lastSeq);
      return;
    }
    log::Info("Analytics not sent, kept for later: " + answer.error());
    retryAt_ = engine_.time().unscaledTimeAsDouble() + options_.retrySeconds;
  });
}

void QueuedAnalyticsSink::Acknowledge(int64_t lastSeq) {
  acked_ = lastSeq;
  while (!pending_.empty() && pending_.front().seq <= lastSeq) pending_.pop_front();
  try {
    // The state goes first. If the queue were emptied and the state then not saved, a restart
    // would reuse old numbers, and the server would drop the new events as duplicates.
    SaveState();
    // Everything taken: the queue starts empty again (the state keeps the count).
    if (pending_.empty()) std::filesystem::resize_file(queueFile_, 0);
  } catch (const std::exception& e) {
    // Sent again after a restart; the server keeps each number once.
    log::Warning(std::string("Analytics state not saved: ") + e.what());
  }
}

}  // namespace leapgrid
