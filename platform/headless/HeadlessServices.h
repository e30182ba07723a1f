#pragma once
// The headless platform's cursor, message boxes, clipboard, debug output and
// instance locks: each records what it was asked.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/CursorControl.h"
#include "platform/DebugOutput.h"
#include "platform/DesktopFiles.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBoxes.h"
#include "platform/headless/HeadlessPlatform.h"

namespace platform {

/// A cursor that only counts.
class HeadlessCursor final : public CursorControl {
 public:
  int ShowCursor(bool show) override { return count_ += show ? 1 : -1; }
  CursorShape SetCursor(CursorShape shape) override {
    const CursorShape previous = shape_;
    shape_ = shape;
    return previous;
  }
  void ClipCursor(const Rect* screenRect) override {
    clip_ = screenRect ? std::optional<Rect>(*screenRect) : std::nullopt;
  }

  int count() const { return count_; }
  CursorShape shape() const { return shape_; }
  const std::optional<Rect>& clip() const { return clip_; }

 private:
  int count_ = 0;
  CursorShape shape_ = CursorShape::Arrow;
  std::optional<Rect> clip_;
};

/// Message boxes that are recorded and answered OK at once.
class HeadlessMessageBoxes final : public MessageBoxes {
 public:
  int Show(Window* owner, std::string_view text, std::string_view caption, MessageBoxIcon icon) override;
  const std::vector<RecordedMessageBox>& shown() const { return shown_; }
  /// When set, each box is also written to stderr as "caption: text" on a
  /// line of its own: there is no desktop to show it on.
  void SetPrintToStderr(bool print) { print_ = print; }

 private:
  std::vector<RecordedMessageBox> shown_;
  bool print_ = false;
};

/// A clipboard in memory.
class HeadlessClipboard final : public Clipboard {
 public:
  bool SetText(std::string_view text) override;
  std::optional<std::string> GetText() override { return text_; }
  const std::optional<std::string>& text() const { return text_; }
  void SetFails(bool fails) { fails_ = fails; }

 private:
  std::optional<std::string> text_;
  bool fails_ = false;
};

/// Files the program asked the desktop to open, recorded. Any thread.
class HeadlessDesktopFiles final : public DesktopFiles {
 public:
  bool OpenFile(const char* path) override;
  std::vector<std::string> opened() const;
  void SetFails(bool fails) { fails_ = fails; }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> opened_;
  std::atomic<bool> fails_{false};
};

/// Debug output kept in memory. Any thread.
class HeadlessDebugOutput final : public DebugOutput {
 public:
  void Write(std::string_view text) override;
  /// When set, every write is copied to stderr as well.
  void SetEcho(bool echo) { echo_ = echo; }
  /// Passes every write on to `log` as well (which then decides about the
  /// terminal in place of the echo). Null for none.
  void SetLog(DebugOutput* log) { log_ = log; }
  void SetToConsole(bool on) override;
  bool ReachesStderr() const override { return log_ ? log_->ReachesStderr() : echo_.load(); }
  /// When cleared, writes are not kept (only echoed).
  void SetKeepText(bool keep) { keep_ = keep; }
  std::string text() const;
  /// A reference that stays valid until the next Write or Clear.
  const std::string& textRef() const { return text_; }
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::string text_;
  std::atomic<bool> echo_{false};
  bool keep_ = true;
  DebugOutput* log_ = nullptr;
};

/// Locks held in memory: a name is held until its lock is released, by one
/// exclusive holder or by any number of shared ones.
class HeadlessInstanceLocks final : public InstanceLocks {
 public:
  /// The holders of one name: -1 for an exclusive holder, else how many
  /// shared ones.
  using HolderCounts = std::map<std::string, int>;

  HeadlessInstanceLocks();
  InstanceLock Acquire(std::string_view name) override;
  InstanceLock AcquireShared(std::string_view name) override;
  /// The names held in any way.
  std::vector<std::string> held() const;
  void SetFails(bool fails) { fails_ = fails; }

 private:
  // Shared with the holders, which may outlive this object.
  std::shared_ptr<HolderCounts> held_;
  bool fails_ = false;
};

}  // namespace platform
