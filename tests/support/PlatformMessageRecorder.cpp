/*
 * Keeps a log of window messages: the procedure it hands out appends each message before looking
 * for a handler by id, and the two queries copy a filtered part of that log into new vectors.
 */
#include "tests/support/PlatformMessageRecorder.h"

#include <algorithm>

#include "platform/Messages.h"

platform::WindowProcedure PlatformMessageRecorder::Procedure() {
  return [this](platform::Window& window, uint32_t id, uintptr_t wParam, intptr_t lParam) -> intptr_t {
    // Recorded before it is handled, so messages that the handling itself causes come later in the
    // log than their cause.
    messages_.push_back(PlatformRecordedMessage{&window, id, wParam, lParam});
    // Looked up at each message, so a handler set after the window exists still takes effect.
    const auto handler = handlers_.find(id);
    if (handler != handlers_.end()) return handler->second(window, wParam, lParam);
    return window.DefaultProcedure(id, wParam, lParam);
  };
}

platform::WindowClass PlatformMessageRecorder::MakeClass(const std::string& name) {
  platform::WindowClass windowClass;
  windowClass.name = name;
  windowClass.styles = platform::CS_DBLCLKS | platform::CS_HREDRAW | platform::CS_VREDRAW;
  windowClass.procedure = Procedure();
  return windowClass;
}

std::vector<uint32_t> PlatformMessageRecorder::Ids(const std::vector<uint32_t>& ignored) const {
  std::vector<uint32_t> ids;
  for (const PlatformRecordedMessage& message : messages_) {
    if (std::find(ignored.begin(), ignored.end(), message.id) == ignored.end()) ids.push_back(message.id);
  }
  return ids;
}

std::vector<PlatformRecordedMessage> PlatformMessageRecorder::Only(uint32_t id) const {
  std::vector<PlatformRecordedMessage> only;
  for (const PlatformRecordedMessage& message : messages_) {
    if (message.id == id) only.push_back(message);
  }
  return only;
}
