#pragma once
// The icon that announces a newly received inventory item.

#include <cstdint>
#include <memory>

namespace Gui {
class Gui;
class Layer;
class MessageString;
template <typename M>
class Signal;
}  // namespace Gui

/// Shows a newly received item's image for a moment on the layer
/// "FLASH_Layer": it fades in at the first update after `Flash`, stays for
/// three seconds and fades out at the layer's own fade speed. The image name
/// goes out on the signal "ZORFlashingIcon.ChangeImage". Without the layer
/// the icon never becomes active. One at a time; owned by the game
/// application, which updates it every in-game frame. Main thread only.
class ZORFlashingIcon {
 public:
  enum State : std::int32_t { kStart = 2, kShown = 4, kFadeOutRequested = 16, kFadingOut = 32 };
  /// How long the icon stays shown, in seconds.
  static constexpr float kShowSeconds = 3.0f;

  explicit ZORFlashingIcon(Gui::Gui* gui);
  virtual ~ZORFlashingIcon();
  ZORFlashingIcon(const ZORFlashingIcon&) = delete;
  ZORFlashingIcon& operator=(const ZORFlashingIcon&) = delete;

  /// The live icon, or null.
  static ZORFlashingIcon* Find() { return ms_pInstance; }

  /// Shows the image unless the icon is disabled or the current inventory
  /// is open: the name goes out on "ChangeImage", then (with the layer) the
  /// flash starts over.
  void Flash(const char* imageName);
  /// The next update fades the icon out.
  void RequestFadeOut() { m_state = kFadeOutRequested; }
  /// Advances the icon by `seconds`.
  virtual void Update(float seconds);
  /// The layer is not drawn while `hidden`.
  virtual void SetHidden(bool hidden);
  bool IsHidden() const { return m_bHidden; }

  /// The inventory clears the flag while it restores items.
  void SetEnabled(bool enabled) { m_enabled = enabled ? 1 : 0; }
  bool IsEnabled() const { return m_enabled != 0; }
  bool IsActive() const { return m_active != 0; }
  std::int32_t GetState() const { return m_state; }
  float GetPhaseTime() const { return m_phaseTime; }
  Gui::Layer* GetLayer() const { return m_pLayer; }
  Gui::Gui* GetGui() const { return m_pGui; }

 private:
  static ZORFlashingIcon* ms_pInstance;

  Gui::Gui* m_pGui;
  float m_phaseTime = 0.0f;
  std::int32_t m_active = 0;
  std::int32_t m_state = kFadingOut;
  Gui::Layer* m_pLayer = nullptr;
  std::unique_ptr<Gui::Signal<Gui::MessageString>> m_pChangeImage;
  std::int32_t m_enabled = 1;
  bool m_bHidden = false;
};
