#pragma once
// The icon that flashes on the game screen.

namespace Gui {
class Gui;
}  // namespace Gui

/// An icon on the GUI root that flashes for a while when the logic asks for
/// it; its pictures and timing come with the in-game interface. Owned by the
/// game application. Main thread only.
class ZORFlashingIcon {
 public:
  explicit ZORFlashingIcon(Gui::Gui* gui) : m_pGui(gui) {}
  virtual ~ZORFlashingIcon() = default;
  ZORFlashingIcon(const ZORFlashingIcon&) = delete;
  ZORFlashingIcon& operator=(const ZORFlashingIcon&) = delete;

  /// Advances the icon by `seconds`.
  virtual void Update(float /*seconds*/) {}
  /// The icon is not drawn while `hidden`.
  virtual void SetHidden(bool hidden) { m_bHidden = hidden; }
  bool IsHidden() const { return m_bHidden; }
  Gui::Gui* GetGui() const { return m_pGui; }

 private:
  Gui::Gui* m_pGui;
  bool m_bHidden = false;
};
