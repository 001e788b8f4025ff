// One NTP query whose waiting never blocks the frame loop.
//
// The query runs on a worker thread: it resolves the host (IPv4, first
// address), sends the 48-byte request over UDP and waits for the answer up to
// the time-out. The caller takes the outcome on its own thread with Poll(),
// once a frame. Dropping a query cancels its wait at once; a name lookup in
// progress ends on its own, on a thread that owns everything it touches.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace leapgrid {

struct NtpServer {
  std::string host;
  uint16_t port = 123;

  // "host" or "host:port"; nullopt for an empty host or a bad port.
  static std::optional<NtpServer> Parse(std::string_view text);
  std::string ToString() const;
};

struct NtpOutcome {
  bool ok = false;
  uint64_t milliseconds = 0;  // since 1 January 1900 00:00 UTC, when ok
  std::string error;          // what failed, when not ok
};

class NtpQuery {
 public:
  NtpQuery(NtpServer server, std::chrono::milliseconds timeout);
  ~NtpQuery();
  NtpQuery(const NtpQuery&) = delete;
  NtpQuery& operator=(const NtpQuery&) = delete;

  // The outcome once the query has ended, nullopt while it runs. Returns the
  // outcome once; later calls return nullopt.
  std::optional<NtpOutcome> Poll();
  const NtpServer& server() const { return server_; }

 private:
  struct State;
  NtpServer server_;
  std::shared_ptr<State> state_;
};

}  // namespace leapgrid
