// The system clipboard through SDL (needs SDL's video started).
#pragma once

#include "platform/services/clipboard.h"

namespace leapgrid {

class SdlClipboard final : public ClipboardBackend {
 public:
  void SetText(std::string_view text) override;
  std::string GetText() const override;
};

}  // namespace leapgrid
