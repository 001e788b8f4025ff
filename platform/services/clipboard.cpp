/*
 * Connects the clipboard to a BackendSlot that pairs the backend interface with the in-memory
 * default, handing over ownership of an installed backend.
 */
#include "platform/services/clipboard.h"

#include <utility>

#include "platform/base/backend_slot.h"

namespace leapgrid {
namespace {

using Slot = BackendSlot<ClipboardBackend, MemoryClipboard>;

}  // namespace

ClipboardBackend& Clipboard::Backend() { return Slot::Get(); }

void Clipboard::SetBackend(std::unique_ptr<ClipboardBackend> backend) { Slot::Set(std::move(backend)); }

}  // namespace leapgrid
