#include "services/common/listener_registry.h"

#include <fmt/format.h>
#include <sys/socket.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "services/common/growing_thread_pool.h"
#include "services/common/service_log.h"

namespace leapgrid::services {

namespace {

constexpr time_t kReadTimeoutSeconds = 5;
constexpr time_t kWriteTimeoutSeconds = 5;
constexpr time_t kIdleKeepAliveSeconds = 5;
// A keep-alive connection holds its worker thread while it lasts (at most
// kIdleKeepAliveSeconds idle), so the pool grows with the open connections.
constexpr size_t kMinWorkerThreads = 8;
constexpr size_t kMaxWorkerThreads = 1024;
constexpr int kWorkerIdleSeconds = 30;
constexpr size_t kRequestsPerConnection = 10'000;

// cpp-httplib's library listens with a backlog of 5: a burst of new
// connections overflows it, the kernel drops their handshakes, and those
// clients retry after a second or more, timing out their first request.
// Listening again on the bound socket widens the queue.
class Server : public httplib::Server {
 public:
  bool WidenBacklog() { return ::listen(svr_sock_, SOMAXCONN) == 0; }
};

}  // namespace

ListenerRegistry::ListenerRegistry() = default;

ListenerRegistry::~ListenerRegistry() {
  Stop();
  for (auto& listener : listeners_) {
    if (listener->thread.joinable()) listener->thread.join();
  }
}

void ListenerRegistry::Add(ListenerSpec spec) {
  auto listener = std::make_unique<Listener>();
  listener->spec = std::move(spec);
  listeners_.push_back(std::move(listener));
}

void ListenerRegistry::Start() {
  for (auto& listener : listeners_) {
    const ListenerSpec& spec = listener->spec;
    auto server = std::make_unique<Server>();
    server->new_task_queue = [] {
      return new GrowingThreadPool(kMinWorkerThreads, kMaxWorkerThreads, kWorkerIdleSeconds);
    };
    server->set_payload_max_length(spec.maxBodyBytes);
    server->set_read_timeout(kReadTimeoutSeconds);
    server->set_write_timeout(kWriteTimeoutSeconds);
    server->set_keep_alive_timeout(kIdleKeepAliveSeconds);
    server->set_keep_alive_max_count(kRequestsPerConnection);
    // Small answers must not wait for the peer's delayed acknowledgement.
    server->set_tcp_nodelay(true);
    const std::string name = spec.name;
    server->set_logger([name](const httplib::Request& request, const httplib::Response& response) {
      if (service_log::InfoWanted()) {
        service_log::Info(fmt::format("{} {} {} {}", name, request.method, request.path, response.status));
      }
    });
    auto errorAnswer = spec.errorAnswer;
    server->set_error_handler([errorAnswer](const httplib::Request&, httplib::Response& response) {
      if (errorAnswer && response.body.empty()) errorAnswer(response.status, response);
    });
    server->set_exception_handler(
        [name, errorAnswer](const httplib::Request& request, httplib::Response& response, std::exception_ptr error) {
          std::string what = "unknown exception";
          try {
            std::rethrow_exception(error);
          } catch (const std::exception& e) {
            what = e.what();
          } catch (...) {
          }
          service_log::Error(fmt::format("{} {} {}: {}", name, request.method, request.path, what));
          response.status = 500;
          if (errorAnswer) errorAnswer(500, response);
        });
    if (spec.routes) spec.routes(*server);

    int port = spec.port;
    if (port == 0) {
      port = server->bind_to_any_port(spec.host);
    } else if (!server->bind_to_port(spec.host, port)) {
      port = -1;
    }
    if (port <= 0 || !server->WidenBacklog()) {
      throw std::runtime_error(fmt::format("{}: cannot listen on {}:{}", name, spec.host, spec.port));
    }
    listener->boundPort = port;
    if (spec.onBound) spec.onBound(port);
    std::lock_guard<std::mutex> lock(lifecycle_);
    if (stopping_) return;
    listener->server = std::move(server);
    httplib::Server* running = listener->server.get();
    std::atomic<bool>* ended = &listener->ended;
    listener->thread = std::thread([running, ended] {
      running->listen_after_bind();
      *ended = true;
    });
    // httplib's stop() does nothing to a server that has not begun to listen,
    // so the listener is announced (and can be stopped, also by a signal
    // right after the announcement) only once it serves.
    while (!running->is_running() && !*ended) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    service_log::Notice(fmt::format("{} listening on http://{}:{}", name, spec.host, port));
  }
}

void ListenerRegistry::Wait() {
  for (auto& listener : listeners_) {
    if (listener->thread.joinable()) listener->thread.join();
  }
}

void ListenerRegistry::Stop() {
  std::lock_guard<std::mutex> lock(lifecycle_);
  stopping_ = true;
  for (auto& listener : listeners_) {
    if (listener->server) listener->server->stop();
  }
}

int ListenerRegistry::BoundPort(const std::string& name) const {
  for (const auto& listener : listeners_) {
    if (listener->spec.name == name) return listener->boundPort;
  }
  return 0;
}

}  // namespace leapgrid::services
