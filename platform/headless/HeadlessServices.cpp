/*
 * Stands in for desktop services with state in memory: message boxes are answered at once,
 * clipboard text and opened paths are stored, debug text is kept and passed on, and instance names
 * are counted in a map. Failure switches are tested before anything is stored, so a refused
 * request leaves earlier state as it was. Each granted lock carries a NameHolder that shares the
 * map with the HeadlessInstanceLocks that made it: acquiring raises the count, and destroying the
 * holder takes it back.
 */
#include "platform/headless/HeadlessServices.h"

#include <cstdio>

#include "platform/Messages.h"
#include "platform/shared/Windows1252.h"

namespace platform {

int HeadlessMessageBoxes::Show(Window* owner, std::string_view text, std::string_view caption,
                               MessageBoxIcon icon) {
  shown_.push_back(RecordedMessageBox{owner, std::string(text), std::string(caption), icon});
  if (print_) {
    const std::string line = Windows1252::ToUtf8(caption) + ": " + Windows1252::ToUtf8(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  }
  return IDOK;
}

bool HeadlessClipboard::SetText(std::string_view text) {
  if (fails_) return false;
  text_ = std::string(text);
  return true;
}

bool HeadlessDesktopFiles::OpenFile(const char* path) {
  // Null is tested before the first character is read. A refused path is not recorded, so opened()
  // lists only the calls that returned true.
  if (fails_ || path == nullptr || path[0] == '\0') return false;
  std::lock_guard<std::mutex> lock(mutex_);
  opened_.emplace_back(path);
  return true;
}

std::vector<std::string> HeadlessDesktopFiles::opened() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return opened_;
}

void HeadlessDebugOutput::Write(std::string_view text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (keep_) text_.append(text);
  if (log_) {
    log_->Write(text);
  } else if (echo_) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  }
}

void HeadlessDebugOutput::SetToConsole(bool on) {
  // With a log set, echo_ keeps its earlier value, which counts again once the log is set back to
  // null.
  if (log_) {
    log_->SetToConsole(on);
  } else {
    echo_ = on;
  }
}

std::string HeadlessDebugOutput::text() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return text_;
}

void HeadlessDebugOutput::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  text_.clear();
}

namespace {

class NameHolder final : public InstanceLock::Holder {
 public:
  NameHolder(std::shared_ptr<HeadlessInstanceLocks::HolderCounts> held, std::string name)
      : held_(std::move(held)), name_(std::move(name)) {}
  ~NameHolder() override {
    auto entry = held_->find(name_);
    if (entry == held_->end()) return;
    // Both an exclusive -1 and a last shared 1 fail this test and free the name. Three shared
    // holders go 3, 2, 1, and then the entry is erased.
    if (entry->second > 1) {
      --entry->second;
    } else {
      held_->erase(entry);
    }
  }
  NameHolder(const NameHolder&) = delete;
  NameHolder& operator=(const NameHolder&) = delete;

 private:
  std::shared_ptr<HeadlessInstanceLocks::HolderCounts> held_;
  std::string name_;
};

}  // namespace

HeadlessInstanceLocks::HeadlessInstanceLocks() : held_(std::make_shared<HolderCounts>()) {}

InstanceLock HeadlessInstanceLocks::Acquire(std::string_view name) {
  if (fails_) return InstanceLock(LockResult::Failed);
  std::string key(name);
  // emplace inserts only when the name is absent, so an exclusive request is refused by an
  // exclusive holder and by shared ones alike, and leaves their count unchanged.
  if (!held_->emplace(key, -1).second) return InstanceLock(LockResult::AlreadyHeld);
  return InstanceLock(LockResult::Acquired, std::make_unique<NameHolder>(held_, std::move(key)));
}

InstanceLock HeadlessInstanceLocks::AcquireShared(std::string_view name) {
  if (fails_) return InstanceLock(LockResult::Failed);
  std::string key(name);
  // A new name starts at 1. For a name already there, emplace changes nothing and returns its
  // entry: -1 is refused, while 2 becomes 3.
  auto [entry, added] = held_->emplace(key, 1);
  if (!added) {
    if (entry->second < 0) return InstanceLock(LockResult::AlreadyHeld);
    ++entry->second;
  }
  return InstanceLock(LockResult::Acquired, std::make_unique<NameHolder>(held_, std::move(key)));
}

std::vector<std::string> HeadlessInstanceLocks::held() const {
  std::vector<std::string> names;
  names.reserve(held_->size());
  for (const auto& entry : *held_) names.push_back(entry.first);
  return names;
}

}  // namespace platform
