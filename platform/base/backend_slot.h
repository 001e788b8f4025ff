// The one backend of a process-wide facility (audio, video, clipboard), with
// a headless default: the facility works from the first call, the desktop
// program installs its real backend at start-up, tests install a fresh
// headless one. A null backend restores a fresh default, so the slot is never
// empty.
#pragma once

#include <memory>
#include <utility>

namespace leapgrid {

template <class Backend, class Default>
class BackendSlot {
 public:
  BackendSlot() = delete;

  static Backend& Get() { return *Slot(); }

  static void Set(std::unique_ptr<Backend> backend) {
    Slot() = backend ? std::move(backend) : std::make_unique<Default>();
  }

  // Installs a fresh default backend and returns it.
  static Default& Reset() {
    auto fresh = std::make_unique<Default>();
    Default& ref = *fresh;
    Slot() = std::move(fresh);
    return ref;
  }

 private:
  static std::unique_ptr<Backend>& Slot() {
    static std::unique_ptr<Backend> backend = std::make_unique<Default>();
    return backend;
  }
};

}  // namespace leapgrid
