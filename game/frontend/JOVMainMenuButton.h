#pragma once
// A button of the front end's main menu.

#include "gui/Button.h"
#include "gui/ControlDef.h"

/// A button of the front end's main menu: its text brightens from alpha 200
/// to 255 and its image (centred in the control at its own size) fades in
/// from 0 to 255 while the mouse is over it, both at 1024 per second, and
/// back when the mouse leaves. Unlike the plain button it neither switches
/// the image frame nor scales it on hover, and its update replaces the
/// button's. Main thread only.
class JOVMainMenuButton : public Gui::Button {
 public:
  /// Alpha change per second of the text and the image.
  static constexpr float kFadePerSecond = 1024.0f;
  static constexpr float kTextAlphaOut = 200.0f;
  static constexpr float kTextAlphaIn = 255.0f;
  static constexpr float kImageAlphaIn = 255.0f;

  explicit JOVMainMenuButton(const Gui::ControlDef& definition);
  ~JOVMainMenuButton() override;
  /// The button's Init, then the image centred at its own size.
  void Init(const Gui::ControlDef& definition) override;
  /// Hover flag, "HoverColour" and "HoverTextInc" on the text; "on_enter"
  /// with an empty text; both target alphas 255.
  void OnMouseEnter() override;
  /// The reverse: the control colour, no increment, "on_exit"; targets 200
  /// and 0.
  void OnMouseExit() override;
  void Update(float seconds) override;

  float GetTextAlpha() const { return m_textAlpha; }
  float GetTargetTextAlpha() const { return m_targetTextAlpha; }
  float GetImageAlpha() const { return m_imageAlpha; }
  float GetTargetImageAlpha() const { return m_targetImageAlpha; }

 private:
  /// Offsets and size of the image for the control's current size.
  void CentreImage();

  float m_targetTextAlpha = kTextAlphaOut;
  float m_textAlpha = kTextAlphaOut;
  float m_imageOffsetX = 0.0f;
  float m_imageOffsetY = 0.0f;
  float m_targetImageAlpha = 0.0f;
  float m_imageAlpha = 0.0f;
};
