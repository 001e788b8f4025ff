// ListenerRegistry: the HTTP listeners `leapgrid-services serve` runs (the
// level server, the statistics server and the backend, each made by
// ServiceListener).
//
// Each listener names itself, where it binds and how it fills its routes;
// the registry gives every one the same treatment: bound to the given host
// (loopback by default) with a full listen queue, a worker per open
// connection (GrowingThreadPool), a small request size limit, time-outs,
// one logger line per request (method, path, status, never bodies), and one
// error and one exception handler whose answer body the listener chooses
// (the level server answers in its own envelope). Port 0 binds a free port;
// the bound port is logged as "<name> listening on http://<host>:<port>",
// which tests read.
#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace leapgrid::services {

// Fills the answer for an HTTP error status the routes did not fill
// (unknown path, body too large) and for an escaped exception (status 500).
using ErrorAnswer = std::function<void(int status, httplib::Response&)>;

inline constexpr size_t kDefaultMaxBodyBytes = 16 * 1024;

struct ListenerSpec {
  std::string name;
  std::string host = "127.0.0.1";
  int port = 0;
  // Requests with a longer body are refused before the routes see them.
  size_t maxBodyBytes = kDefaultMaxBodyBytes;
  std::function<void(httplib::Server&)> routes;
  ErrorAnswer errorAnswer;
  // Runs once the port is bound, before the listener is announced and serves.
  std::function<void(int port)> onBound;
};

// The listener of one service object, which fills the routes through its
// `Routes(httplib::Server&)` and lives as long as the listener does.
template <class Service>
ListenerSpec ServiceListener(std::string name, std::string host, int port, std::shared_ptr<Service> service,
                             ErrorAnswer errorAnswer, size_t maxBodyBytes = kDefaultMaxBodyBytes) {
  ListenerSpec spec;
  spec.name = std::move(name);
  spec.host = std::move(host);
  spec.port = port;
  spec.maxBodyBytes = maxBodyBytes;
  spec.routes = [service = std::move(service)](httplib::Server& http) { service->Routes(http); };
  spec.errorAnswer = std::move(errorAnswer);
  return spec;
}

class ListenerRegistry {
 public:
  ListenerRegistry();
  ~ListenerRegistry();
  ListenerRegistry(const ListenerRegistry&) = delete;
  ListenerRegistry& operator=(const ListenerRegistry&) = delete;

  void Add(ListenerSpec spec);
  // Binds every listener and starts serving on threads of its own. Throws
  // std::runtime_error naming the listener whose address cannot be bound.
  void Start();
  // Blocks until Stop (from another thread or a signal handler's thread).
  void Wait();
  // Safe at any moment, also while Start is still starting listeners: none
  // starts afterwards, and every one already announced is serving and stops.
  void Stop();
  // The port a started listener is bound to, or 0.
  int BoundPort(const std::string& name) const;

 private:
  struct Listener {
    ListenerSpec spec;
    std::unique_ptr<httplib::Server> server;
    int boundPort = 0;
    std::thread thread;
    std::atomic<bool> ended{false};
  };
  std::vector<std::unique_ptr<Listener>> listeners_;
  // Orders Start's launches against Stop: a server stopped before it runs
  // would otherwise serve on forever.
  std::mutex lifecycle_;
  bool stopping_ = false;
};

}  // namespace leapgrid::services
