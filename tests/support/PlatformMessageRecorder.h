#pragma once
// A window procedure for tests: it records every message a window receives
// and then handles it the default way, unless a test installed its own
// handling for that message id.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "platform/WindowClass.h"

/// One message as the procedure received it.
struct PlatformRecordedMessage {
  platform::Window* window = nullptr;
  uint32_t id = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  friend bool operator==(const PlatformRecordedMessage&, const PlatformRecordedMessage&) = default;
};

/// Records messages; use Procedure() as a class's window procedure. The
/// recorder must outlive the windows of that class.
class PlatformMessageRecorder {
 public:
  using Handler = std::function<intptr_t(platform::Window&, uintptr_t wParam, intptr_t lParam)>;

  /// The window procedure to register.
  platform::WindowProcedure Procedure();

  /// A class named `name` with this recorder's procedure and the usual styles.
  platform::WindowClass MakeClass(const std::string& name);

  /// Handles `id` with `handler` instead of the default handling.
  void On(uint32_t id, Handler handler) { handlers_[id] = std::move(handler); }

  /// Every message received, in order.
  const std::vector<PlatformRecordedMessage>& messages() const { return messages_; }
  /// The ids received, in order, leaving out those in `ignored`.
  std::vector<uint32_t> Ids(const std::vector<uint32_t>& ignored = {}) const;
  /// The messages with id `id`, in order.
  std::vector<PlatformRecordedMessage> Only(uint32_t id) const;
  void Clear() { messages_.clear(); }

 private:
  std::vector<PlatformRecordedMessage> messages_;
  std::map<uint32_t, Handler> handlers_;
};
