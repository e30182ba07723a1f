#pragma once
// The mouse cursor of the game's screens.

#include <cstdint>

#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/Messages.h"
#include "gui/RenderRect.h"

/// The mouse cursor: a cursor picture (its frames are the definition's
/// Data images) with a hover icon and a hover overlay above it that fade in
/// and out at 4 per second, and a click pulse that grows the cursor to 1.5
/// times and back within two thirds of a second. The game's mouse
/// controller drives it through the commands "ChangeImage" (a frame index;
/// frame 1 pulses), "ChangeHoverIcon" and "ChangeHoverIconOverlay" (an image
/// name, empty to fade out). Both the hover image size (default 40 x 40)
/// and the hover image offset (default 20 x 20) are named "HoverImageSize";
/// a value the screen file gives under that name reaches both. Main thread
/// only.
class ZORMouseIcon : public Gui::Control {
 public:
  static constexpr float kHoverFadePerSecond = 4.0f;
  /// Three half turns per second.
  static constexpr float kPulsePerSecond = 4.712389f;
  static constexpr float kPulseStart = 3.14159265f;

  explicit ZORMouseIcon(const Gui::ControlDef& definition);
  ~ZORMouseIcon() override;
  /// Empties the three pictures, gives the cursor the Data images, creates
  /// the three commands and the two inputs.
  void Init(const Gui::ControlDef& definition) override;
  void Update(float seconds) override;
  /// The cursor, the hover icon and the overlay, each only with an image.
  void Render() override;

  const Gui::RenderRect& GetCursor() const { return m_cursor; }
  const Gui::RenderRect& GetHoverIcon() const { return m_hoverIcon; }
  const Gui::RenderRect& GetHoverOverlay() const { return m_hoverOverlay; }
  bool IsPulsing() const { return m_bPulse; }
  float GetPulseAngle() const { return m_pulseAngle; }
  float GetHoverAlpha() const { return m_hoverAlpha; }
  float GetTargetHoverAlpha() const { return m_targetHoverAlpha; }

 private:
  void OnChangeImage(Gui::MessageInt& message);
  void OnChangeHoverIcon(Gui::MessageString& message);
  void OnChangeHoverIconOverlay(Gui::MessageString& message);
  /// Gives the offset input the screen file's value of "HoverImageSize"
  /// too, once that is linked.
  void LinkHoverOffset();

  Gui::RenderRect m_cursor;
  Gui::RenderRect m_hoverIcon;
  Gui::RenderRect m_hoverOverlay;
  bool m_bPulse = false;
  float m_pulseAngle = 0.0f;
  float m_targetHoverAlpha = 0.0f;
  float m_hoverAlpha = 0.0f;
  Gui::ValueIn<Gui::Vector2>* m_pHoverImageSize = nullptr;
  Gui::ValueIn<Gui::Vector2>* m_pHoverImageOffset = nullptr;
  bool m_bOffsetLinked = false;
};
