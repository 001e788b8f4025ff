/*
 * Keeps a process-wide list that pairs each attached engine with its client; Attach adds a pair
 * and a system that polls each frame, Detach removes both, and Of searches the list.
 */
#include "platform/net/http_client.h"

#include <algorithm>

#include "platform/core/assert.h"

namespace leapgrid {
namespace {

struct Binding {
  const Engine* engine;
  HttpClient* client;
};

std::vector<Binding>& Bindings() {
  static std::vector<Binding> bindings;
  return bindings;
}

}  // namespace

// The derived part is gone by now and its Poll can no longer be called, so derived destructors
// detach first; this second call then finds no engine and returns.
HttpClient::~HttpClient() { Detach(); }

void HttpClient::Attach(Engine& engine) {
  LEAPGRID_ASSERT(engine_ == nullptr, "an HttpClient is attached to one engine");
  LEAPGRID_ASSERT(Of(engine) == nullptr, "an engine has one HttpClient");
  engine_ = &engine;
  Bindings().push_back({&engine, this});
  system_ = engine.AddSystem(FramePhase::Input, "http", [this] { Poll(); }, kHttpPollOrder);
}

void HttpClient::Detach() {
  if (!engine_) return;
  engine_->RemoveSystem(system_);
  auto& bindings = Bindings();
  bindings.erase(std::remove_if(bindings.begin(), bindings.end(), [this](const Binding& b) { return b.client == this; }),
                 bindings.end());
  engine_ = nullptr;
}

HttpClient* HttpClient::Of(const Engine& engine) {
  for (const Binding& b : Bindings()) {
    if (b.engine == &engine) return b.client;
  }
  return nullptr;
}

}  // namespace leapgrid
