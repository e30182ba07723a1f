#include "platform/headless/HeadlessServices.h"

#include <cstdio>

#include "platform/Messages.h"

namespace platform {

int HeadlessMessageBoxes::Show(Window* owner, std::string_view text, std::string_view caption,
                               MessageBoxIcon icon) {
  shown_.push_back(RecordedMessageBox{owner, std::string(text), std::string(caption), icon});
  return IDOK;
}

bool HeadlessClipboard::SetText(std::string_view text) {
  if (fails_) return false;
  text_ = std::string(text);
  return true;
}

bool HeadlessDesktopFiles::OpenFile(const char* path) {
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
  text_.append(text);
  if (echo_) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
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
  NameHolder(std::shared_ptr<std::set<std::string>> held, std::string name)
      : held_(std::move(held)), name_(std::move(name)) {}
  ~NameHolder() override { held_->erase(name_); }

 private:
  std::shared_ptr<std::set<std::string>> held_;
  std::string name_;
};

}  // namespace

HeadlessInstanceLocks::HeadlessInstanceLocks() : held_(std::make_shared<std::set<std::string>>()) {}

InstanceLock HeadlessInstanceLocks::Acquire(std::string_view name) {
  if (fails_) return InstanceLock(LockResult::Failed);
  std::string key(name);
  if (!held_->insert(key).second) return InstanceLock(LockResult::AlreadyHeld);
  return InstanceLock(LockResult::Acquired, std::make_unique<NameHolder>(held_, std::move(key)));
}

std::vector<std::string> HeadlessInstanceLocks::held() const {
  return {held_->begin(), held_->end()};
}

}  // namespace platform
