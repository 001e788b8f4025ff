// A small NTP server: answers every 48-byte client request on a UDP port with
// the transmit time stamp of its clock. The local services run one so that a
// machine without outside network still has a time server; tests run one on
// a free loopback port with a clock they set, or silent to test time-outs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace leapgrid {

struct NtpTimeStamp {
  uint32_t seconds = 0;   // since 1 January 1900 00:00 UTC
  uint32_t fraction = 0;  // of a second, in units of 2^-32 s
};

// The system clock as an NTP time stamp.
NtpTimeStamp SystemNtpTime();

class NtpResponder {
 public:
  using TimeSource = std::function<NtpTimeStamp()>;

  // Binds `host`:`port` (0 picks a free port) and answers on its own thread
  // until destroyed. Throws std::runtime_error when the address cannot be bound.
  NtpResponder(const std::string& host, uint16_t port, TimeSource time = SystemNtpTime);
  ~NtpResponder();
  NtpResponder(const NtpResponder&) = delete;
  NtpResponder& operator=(const NtpResponder&) = delete;

  uint16_t port() const { return port_; }
  // While silent, requests are read and dropped (a server that never answers).
  void SetSilent(bool silent);
  // Requests answered so far.
  uint64_t answered() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
  uint16_t port_ = 0;
};

}  // namespace leapgrid
