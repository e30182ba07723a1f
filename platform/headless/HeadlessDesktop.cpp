/*
 * Provides a desktop without a screen: its windows ignore showing, hiding and resizing, and pass
 * fills to the desktop, which can record them. Events come from the events_ queue, and waiting
 * goes through clock_.
 */
#include "platform/headless/HeadlessDesktop.h"

#include "platform/shared/ManagedWindow.h"
#include "platform/shared/MessageSystem.h"

namespace platform {

namespace {

class HeadlessWindow final : public NativeWindow {
 public:
  HeadlessWindow(HeadlessDesktop& desktop, uint64_t serial) : desktop_(desktop), serial_(serial) {}
  void Show() override {}
  void Hide() override {}
  void Minimise() override {}
  void Restore() override {}
  void SetClientRect(const Rect&) override {}
  void Fill(const Rect& client, StockBrush brush) override { desktop_.RecordFill(serial_, client, brush); }
  void FinishPaint() override {}

 private:
  // Held by reference, so the desktop must outlive its windows.
  HeadlessDesktop& desktop_;
  uint64_t serial_;
};

}  // namespace

std::unique_ptr<NativeWindow> HeadlessDesktop::CreateNativeWindow(uint64_t serial, const Rect&, uint32_t,
                                                                  const std::string&) {
  if (creationFails_) return nullptr;
  return std::make_unique<HeadlessWindow>(*this, serial);
}

void HeadlessDesktop::CollectEvents(std::vector<NativeEvent>& events) {
  events_.TakeAll(events);
}

bool HeadlessDesktop::WaitForEvents(uint32_t timeoutMs) {
  if (!events_.IsEmpty()) return true;
  // Reached only with an empty queue. The whole timeout goes to the clock, and the queue is not
  // looked at again before returning false.
  clock_.Sleep(timeoutMs);
  return false;
}

void HeadlessDesktop::RecordFill(uint64_t serial, const Rect& rect, StockBrush brush) {
  // Maps the serial to its window when the fill happens; without a system_ the fill is recorded
  // with a null window.
  const Window* window = system_ ? system_->FindWindow(serial) : nullptr;
  if (keepFills_) fills_.push_back(RecordedFill{window, rect, brush});
}

}  // namespace platform
