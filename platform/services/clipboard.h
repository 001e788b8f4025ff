// The system clipboard, as text.
//
// A MemoryClipboard serves headless runs and tests (and keeps the text for
// the life of the process); the desktop program installs a backend on the
// real clipboard at start-up.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace leapgrid {

class ClipboardBackend {
 public:
  virtual ~ClipboardBackend() = default;
  virtual void SetText(std::string_view text) = 0;
  // Empty when the clipboard holds no text.
  virtual std::string GetText() const = 0;
};

class MemoryClipboard final : public ClipboardBackend {
 public:
  void SetText(std::string_view text) override { text_ = text; }
  std::string GetText() const override { return text_; }

 private:
  std::string text_;
};

class Clipboard {
 public:
  Clipboard() = delete;

  static void SetText(std::string_view text) { Backend().SetText(text); }
  static std::string GetText() { return Backend().GetText(); }

  static ClipboardBackend& Backend();
  // Null restores an empty memory clipboard.
  static void SetBackend(std::unique_ptr<ClipboardBackend> backend);
};

}  // namespace leapgrid
