// Test helper: a component that writes every hook it receives to a shared log.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace leapgrid::testing {

using HookLog = std::vector<std::string>;

// Each hook ends in Note, so the order of entries is the order of calls, across all probes that
// share one log.
class Probe : public Component {
 public:
  // The log is borrowed and must outlive the probe, because OnDestroy still writes to it. With
  // withFrameHooks false, FixedUpdate, Update and LateUpdate leave no entry.
  Probe(HookLog* log, std::string label, bool withFrameHooks = true)
      : log_(log), label_(std::move(label)), frameHooks_(withFrameHooks) {}

  const std::string& label() const { return label_; }

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    if (frameHooks_) Note("FixedUpdate");
  }
  void Update() override {
    if (frameHooks_) Note("Update");
  }
  void LateUpdate() override {
    if (frameHooks_) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // Label "A" and hook "Start" give "A.Start".
  void Note(const char* hook) { log_->push_back(label_ + "." + hook); }
  HookLog* log_;
  std::string label_;
  bool frameHooks_;
};

}  // namespace leapgrid::testing
