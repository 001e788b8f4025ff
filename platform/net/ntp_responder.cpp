/*
 * Serves the time over UDP on one background thread. The constructor binds the socket, records the
 * real port and starts Serve(), which waits for a request or a stop signal and answers each
 * accepted request with the value of the time source. The owner's thread reaches the running loop
 * through two atomics, the silent flag and the answer count, and through an eventfd that the
 * destructor writes before it joins.
 */
#include "platform/net/ntp_responder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "platform/net/ntp_packet.h"

namespace leapgrid {

struct NtpResponder::State {
  int socketFd = -1;
  int stopFd = -1;
  TimeSource time;
  std::atomic<bool> silent{false};
  std::atomic<uint64_t> answered{0};
  std::thread thread;

  // Also runs when the constructor throws half-way, hence the checks for descriptors that were
  // never opened.
  ~State() {
    if (socketFd >= 0) close(socketFd);
    if (stopFd >= 0) close(stopFd);
  }

  void Serve() {
    for (;;) {
      pollfd fds[2] = {{socketFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents != 0) return;
      NtpPacket request{};
      sockaddr_in peer{};
      socklen_t peerSize = sizeof peer;
      const ssize_t got = recvfrom(socketFd, request.data(), request.size(), 0,
                                   reinterpret_cast<sockaddr*>(&peer), &peerSize);
      // Only well-formed client requests (mode 3) get an answer.
      if (got != static_cast<ssize_t>(request.size()) || (request[0] & 0x07) != 3 || silent) continue;
      // Runs on the serving thread, so a custom time source must be callable from there.
      const NtpTimeStamp now = time();
      const NtpPacket answer = MakeNtpAnswer(now.seconds, now.fraction);
      // Counted before it leaves: the asker may read the count as soon as
      // the answer arrives.
      ++answered;
      if (sendto(socketFd, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&peer), peerSize) !=
          static_cast<ssize_t>(answer.size())) {
        --answered;
      }
    }
  }
};

NtpTimeStamp SystemNtpTime() {
  constexpr uint64_t kSecondsFrom1900To1970 = 2'208'988'800ULL;
  const auto sinceUnix = std::chrono::system_clock::now().time_since_epoch();
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceUnix).count();
  const uint64_t seconds = static_cast<uint64_t>(nanoseconds / 1'000'000'000) + kSecondsFrom1900To1970;
  const uint64_t rest = static_cast<uint64_t>(nanoseconds % 1'000'000'000);
  // rest is below 10^9, which is less than 2^30, so the shift fits in 64 bits. Half a second,
  // 500'000'000, gives 2^31 = 0x80000000. The cast keeps the seconds modulo 2^32.
  return NtpTimeStamp{static_cast<uint32_t>(seconds), static_cast<uint32_t>((rest << 32) / 1'000'000'000)};
}

NtpResponder::NtpResponder(const std::string& host, uint16_t port, TimeSource time) : state_(std::make_shared<State>()) {
  state_->time = std::move(time);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
    throw std::runtime_error("NTP responder: not an IPv4 address: " + host);
  }
  state_->socketFd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  state_->stopFd = eventfd(0, EFD_CLOEXEC);
  if (state_->socketFd < 0 || state_->stopFd < 0) {
    throw std::runtime_error(std::string("NTP responder: ") + std::strerror(errno));
  }
  if (bind(state_->socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("NTP responder: cannot bind " + host + ":" + std::to_string(port) + ": " +
                             std::strerror(errno));
  }
  // For port 0 the system chose a port at bind(); reading the address back tells which.
  socklen_t size = sizeof address;
  getsockname(state_->socketFd, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
  // Started last, once the descriptors and the time source are in place. A raw pointer is enough,
  // because the destructor joins before it releases the state.
  state_->thread = std::thread([state = state_.get()] { state->Serve(); });
}

NtpResponder::~NtpResponder() {
  const uint64_t one = 1;
  // The loop's poll() has no time-out, so without this write the join would never return.
  [[maybe_unused]] ssize_t written = write(state_->stopFd, &one, sizeof one);
  state_->thread.join();
}

void NtpResponder::SetSilent(bool silent) { state_->silent = silent; }

uint64_t NtpResponder::answered() const { return state_->answered; }

}  // namespace leapgrid
