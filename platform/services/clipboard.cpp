#include "platform/services/clipboard.h"

#include <utility>

namespace leapgrid {
namespace {

std::unique_ptr<ClipboardBackend>& Slot() {
  static std::unique_ptr<ClipboardBackend> backend = std::make_unique<MemoryClipboard>();
  return backend;
}

}  // namespace

ClipboardBackend& Clipboard::Backend() { return *Slot(); }

void Clipboard::SetBackend(std::unique_ptr<ClipboardBackend> backend) {
  Slot() = backend ? std::move(backend) : std::make_unique<MemoryClipboard>();
}

}  // namespace leapgrid
