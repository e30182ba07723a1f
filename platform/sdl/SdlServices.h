#pragma once
// The SDL platform's cursor, message boxes and clipboard.

#include <SDL2/SDL.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/CursorControl.h"
#include "platform/DesktopFiles.h"
#include "platform/MessageBoxes.h"

namespace platform {

class MessageSystem;
class SdlDesktop;

/// The SDL cursor: shown while the count is 0 or more and a shape is set.
class SdlCursor final : public CursorControl {
 public:
  int ShowCursor(bool show) override;
  CursorShape SetCursor(CursorShape shape) override;
  /// Confines the pointer to the rectangle inside the window that has the
  /// keyboard focus (SDL confines it only while that window has the focus).
  void ClipCursor(const Rect* screenRect) override;

 private:
  void Apply();

  int count_ = 0;
  CursorShape shape_ = CursorShape::Arrow;
  uint32_t clippedWindow_ = 0;
};

/// SDL message boxes; without a desktop to show them on, the text goes to stderr.
class SdlMessageBoxes final : public MessageBoxes {
 public:
  SdlMessageBoxes(const SdlDesktop& desktop, const MessageSystem& system)
      : desktop_(desktop), system_(system) {}
  int Show(Window* owner, std::string_view text, std::string_view caption, MessageBoxIcon icon) override;

 private:
  const SdlDesktop& desktop_;
  const MessageSystem& system_;
};

/// The SDL clipboard, converting between Windows-1252 and UTF-8.
class SdlClipboard final : public Clipboard {
 public:
  bool SetText(std::string_view text) override;
  std::optional<std::string> GetText() override;
};

/// The desktop's opener (xdg-open), started without a shell and not waited
/// for.
class DesktopOpenerFiles final : public DesktopFiles {
 public:
  /// `program` is the opener (xdg-open when null), looked up on PATH.
  explicit DesktopOpenerFiles(const char* program = nullptr) : program_(program) {}
  DesktopOpenerFiles(const DesktopOpenerFiles&) = delete;
  DesktopOpenerFiles& operator=(const DesktopOpenerFiles&) = delete;
  ~DesktopOpenerFiles() override;
  bool OpenFile(const char* path) override;

 private:
  // Collects the openers that have ended, so that none lingers as a zombie
  // until the program quits.
  void ReapFinished();
  const char* program_;
  std::vector<pid_t> started_;
};

}  // namespace platform
