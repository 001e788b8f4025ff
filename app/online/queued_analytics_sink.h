// QueuedAnalyticsSink: analytics events kept in the data folder until the
// statistics server took them, then sent in order (POST
// <server>/Analytics/Events/<app>, JSON batches). Each event gets the next
// sequence number of this installation; the server stores every number once,
// so a batch sent again after a lost answer doubles nothing, and nothing is
// dropped before the server said "OK".
//
// Files in the folder: "analytics_queue" (one line per event, appended with a
// single write, so a crash leaves at most a torn last line, which is dropped)
// and "analytics_state" (the installation id and the last sequence number the
// server took, replaced whole). Both survive restarts.
//
// Sends from the engine's frame loop, one batch at a time; after a failure it
// waits retrySeconds (real time) before the next try. Never blocks a frame.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>

#include "platform/core/engine.h"
#include "platform/net/web_request.h"
#include "platform/services/analytics_sink.h"

namespace leapgrid {

class QueuedAnalyticsSink final : public AnalyticsSink {
 public:
  struct Options {
    std::string serverUrl;  // the statistics server's base address
    std::string appId;
    // Where the queue lives; empty: the game's data folder at Start.
    std::filesystem::path folder;
    double timeoutSeconds = 10.0;
    double retrySeconds = 30.0;
    size_t batchSize = 100;
  };

  QueuedAnalyticsSink(Engine& engine, Options options);
  ~QueuedAnalyticsSink() override;
  QueuedAnalyticsSink(const QueuedAnalyticsSink&) = delete;
  QueuedAnalyticsSink& operator=(const QueuedAnalyticsSink&) = delete;

  // Opens the queue (events queued in earlier runs are sent first).
  void Start(const std::string& appKey, const std::string& channel) override;
  // Queued on disk at once; ignored before Start.
  void SendEvent(const std::string& eventId, const std::string& value) override;

  size_t pendingCount() const { return pending_.size(); }
  const std::string& installation() const { return installation_; }

 private:
  struct Entry {
    int64_t seq = 0;
    int64_t ticks = 0;
    std::string id;
    std::string value;
  };

  void Load();
  void SaveState() const;
  void Update();
  void SendBatch();
  void Acknowledge(int64_t lastSeq);

  Engine& engine_;
  Options options_;
  Engine::SystemId system_{};
  std::filesystem::path queueFile_;
  std::filesystem::path stateFile_;
  bool started_ = false;
  std::string installation_;
  int64_t acked_ = 0;
  int64_t nextSeq_ = 1;
  std::deque<Entry> pending_;
  WebRequestPtr inFlight_;
  double retryAt_ = 0.0;
};

}  // namespace leapgrid
