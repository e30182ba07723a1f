#pragma once
// The one Window implementation: Windows window semantics over a backend's
// NativeWindow.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Window.h"
#include "platform/WindowClass.h"
#include "platform/shared/NativeBackend.h"

namespace platform {

class MessageSystem;

/// A window of the shared logic. Main thread only.
class ManagedWindow final : public Window {
 public:
  ManagedWindow(MessageSystem& system, uint64_t serial, std::shared_ptr<const WindowClass> windowClass,
                const WindowCreateParams& params);
  ~ManagedWindow() override;
  ManagedWindow(const ManagedWindow&) = delete;
  ManagedWindow& operator=(const ManagedWindow&) = delete;

  bool IsAlive() const override { return alive_; }
  void Destroy() override;
  void Show(ShowCommand command) override;
  bool IsVisible() const override { return visible_; }
  bool IsMinimised() const override { return minimised_; }
  bool HasFocus() const override;
  void Update() override;
  void Invalidate(bool erase) override;
  Rect BeginPaint() override;
  void FillRect(const Rect& rect, StockBrush brush) override;
  void EndPaint() override;
  Rect ClientRect() const override;
  Rect WindowRect() const override { return windowRect_; }
  void Place(const Rect& windowRect) override;
  uint32_t Style() const override { return style_; }
  const std::string& Title() const override { return title_; }
  void SetIcon(const IconImage& icon) override;
  const IconImage& Icon() const override { return icon_; }
  intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  intptr_t DefaultProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

  /// Attaches the on-screen window (creation step two); false when there is none.
  bool Attach(std::unique_ptr<NativeWindow> native);
  /// The platform's number for this window; never reused.
  uint64_t Serial() const { return serial_; }
  /// The client area in screen coordinates.
  Rect ScreenClientRect() const;
  /// True while painting is due (shown, not minimised, invalidated).
  bool NeedsPaint() const { return alive_ && visible_ && !minimised_ && invalid_; }
  /// The platform is going away: forget it and the on-screen window.
  void Orphan();

  // Desktop changes, already made on screen by the user.
  void OnUserMinimised();
  void OnUserRestored(bool maximised);
  void OnUserMoved(Point clientOrigin);
  void OnUserResized(Size client);
  void OnUserSizing(uintptr_t edge, const Rect& proposed);

 private:
  void ShowFirstTime();
  void SendSize(uintptr_t kind);
  void SetWindowRect(const Rect& rect);

  MessageSystem* system_;
  uint64_t serial_;
  std::shared_ptr<const WindowClass> class_;
  std::string title_;
  IconImage icon_;
  uint32_t style_;
  Rect windowRect_;
  std::unique_ptr<NativeWindow> native_;
  bool alive_ = false;
  bool destroying_ = false;
  bool visible_ = false;
  bool minimised_ = false;
  bool maximised_ = false;
  bool shownOnce_ = false;
  bool invalid_ = false;
  bool erasePending_ = false;
};

}  // namespace platform
