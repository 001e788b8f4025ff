/*
 * Asks an NTP server for its time on a detached worker thread and hands the result over through a
 * shared, mutex-guarded state. The constructor starts the worker, which resolves the host, sends
 * one request and then waits in poll() on both the socket and an eventfd. Poll() takes the stored
 * outcome once, and the destructor writes to the eventfd to end the wait. Query and worker each
 * hold a reference to the state, so whichever lets go last frees it.
 */
#include "platform/net/ntp_query.h"

#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/net/ntp_packet.h"

namespace leapgrid {

struct NtpQuery::State {
  std::mutex mutex;
  std::optional<NtpOutcome> outcome;
  bool taken = false;
  // Becomes readable when the query is dropped. Nothing reads it back, so a cancel raised before
  // the worker reaches poll() still counts.
  int cancelFd = -1;

  State() : cancelFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
  ~State() {
    if (cancelFd >= 0) close(cancelFd);
  }
  State(const State&) = delete;
  State& operator=(const State&) = delete;
};

namespace {

class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

NtpOutcome Failure(std::string error) { return NtpOutcome{false, 0, std::move(error)}; }

NtpOutcome Ask(const NtpServer& server, std::chrono::milliseconds timeout, int cancelFd) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(server.port);
  if (int error = getaddrinfo(server.host.c_str(), port.c_str(), &hints, &found); error != 0) {
    return Failure("cannot resolve " + server.host + ": " + gai_strerror(error));
  }
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, freeaddrinfo);

  Socket socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (socket.fd() < 0) return Failure(std::string("cannot open a UDP socket: ") + std::strerror(errno));
  // Connecting a UDP socket sends nothing: it fixes the peer, so recv() takes datagrams from that
  // address only and can report a refused port as an error.
  if (connect(socket.fd(), addresses->ai_addr, addresses->ai_addrlen) != 0) {
    return Failure("cannot reach " + server.ToString() + ": " + std::strerror(errno));
  }
  const NtpPacket request = MakeNtpRequest();
  if (send(socket.fd(), request.data(), request.size(), 0) != static_cast<ssize_t>(request.size())) {
    return Failure("cannot send to " + server.ToString() + ": " + std::strerror(errno));
  }

  // Set after the lookup and the send, so the time-out covers only the wait. A fixed end point
  // keeps an interrupted poll() from extending it.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd fds[2] = {{socket.fd(), POLLIN, 0}, {cancelFd, POLLIN, 0}};
    const int ready = poll(fds, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return Failure(std::string("waiting failed: ") + std::strerror(errno));
    // Looked at before the answer, so a cancel wins when both are ready.
    if (fds[1].revents != 0) return Failure("cancelled");
    if (ready == 0) break;
    NtpPacket answer{};
    const ssize_t got = recv(socket.fd(), answer.data(), answer.size(), 0);
    if (got < 0) return Failure("no answer from " + server.ToString() + ": " + std::strerror(errno));
    if (got != static_cast<ssize_t>(answer.size())) {
      return Failure("short answer from " + server.ToString() + " (" + std::to_string(got) + " bytes)");
    }
    return NtpOutcome{true, NtpTransmitMilliseconds(answer), {}};
  }
  return Failure("no answer from " + server.ToString() + " within " + std::to_string(timeout.count()) + " ms");
}

}  // namespace

std::optional<NtpServer> NtpServer::Parse(std::string_view text) {
  NtpServer server;
  // Without a colon this is npos, and substr(0, npos) is the whole text; the port then stays 123.
  const size_t colon = text.rfind(':');
  server.host = std::string(text.substr(0, colon));
  if (colon != std::string_view::npos) {
    const std::string_view digits = text.substr(colon + 1);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number must fill the rest: "12x" stops at the x, and an empty rest is a parse error.
    // 65536 parses but is out of range.
    if (error != std::errc() || end != digits.data() + digits.size() || value == 0 || value > 65535) return std::nullopt;
    server.port = static_cast<uint16_t>(value);
  }
  if (server.host.empty()) return std::nullopt;
  return server;
}

std::string NtpServer::ToString() const { return host + ":" + std::to_string(port); }

NtpQuery::NtpQuery(NtpServer server, std::chrono::milliseconds timeout)
    : server_(std::move(server)), state_(std::make_shared<State>()) {
  // The worker copies all it uses and never touches the query itself, which may be gone before the
  // worker ends.
  std::thread([state = state_, server = server_, timeout] {
    NtpOutcome outcome = Ask(server, timeout, state->cancelFd);
    std::lock_guard lock(state->mutex);
    state->outcome = std::move(outcome);
  }).detach();
}

NtpQuery::~NtpQuery() {
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t written = write(state_->cancelFd, &one, sizeof one);
}

std::optional<NtpOutcome> NtpQuery::Poll() {
  std::lock_guard lock(state_->mutex);
  if (!state_->outcome || state_->taken) return std::nullopt;
  state_->taken = true;
  return state_->outcome;
}

}  // namespace leapgrid
