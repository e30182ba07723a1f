#pragma once
// A text control with hover and press states and their sounds.

#include <memory>

#include "gui/RenderRect.h"
#include "gui/Signal.h"
#include "gui/Text.h"

namespace Gui {

/// A text that reacts to the mouse: hover colour, size and shadow, an
/// optional background from the Data textures (texture 1 while hovered when
/// it has two) that scales while hovered, sound overrides, and a signal per
/// mouse event carrying the button's name. With "AutoSize" it takes the
/// size of its text and background.
class Button : public Text {
 public:
  explicit Button(const ControlDef& definition);
  ~Button() override;
  void Init(const ControlDef& definition) override;
  void OnHoverStart() override;
  void OnPressSound() override;
  void OnLeftPressed() override { Emit(m_pLeftPressed); }
  void OnLeftReleased() override { Emit(m_pLeftReleased); }
  void OnLeftHeld() override { Emit(m_pLeftDown); }
  void OnRightReleased() override { Emit(m_pRightReleased); }
  void OnMouseEnter() override;
  void OnMouseExit() override;
  void Update(float seconds) override;
  void Render() override;
  bool IsInteractive() const override { return true; }

  /// The background, or null without Data.
  const RenderRect* GetBackground() const { return m_pBackground.get(); }
  bool IsHovered() const { return m_bHovered; }

 protected:
  std::unique_ptr<RenderRect> m_pBackground;
  bool m_bHovered = false;
  ValueIn<GuiColour>* m_pHoverColour = nullptr;
  ValueIn<std::int32_t>* m_pHoverTextInc = nullptr;
  ValueIn<Vector2>* m_pTextOffset = nullptr;
  Signal<MessageString>* m_pOnEnter = nullptr;
  Signal<MessageString>* m_pOnExit = nullptr;

 private:
  void Emit(Signal<MessageString>* signal);

  ValueIn<std::int32_t>* m_pHoverShadowDist = nullptr;
  ValueIn<bool>* m_pAutoSize = nullptr;
  ValueIn<Vector2>* m_pHoverScale = nullptr;
  ValueIn<GString<char>>* m_pHoverSound = nullptr;
  ValueIn<GString<char>>* m_pPressSound = nullptr;
  Signal<MessageString>* m_pLeftPressed = nullptr;
  Signal<MessageString>* m_pLeftDown = nullptr;
  Signal<MessageString>* m_pLeftReleased = nullptr;
  Signal<MessageString>* m_pRightReleased = nullptr;
};

}  // namespace Gui
