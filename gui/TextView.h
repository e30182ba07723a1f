#pragma once
// A scrolling text view with links.

#include <cstdint>
#include <memory>

#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/Signal.h"
#include "gui/TextRender.h"

namespace Gui {

struct TextObject;

/// A multi-line text clipped to its box that scrolls by itself ("AutoScroll"
/// pixels a second, starting again from below), by the wheel (a line per
/// step) or by dragging, with hyperlinks that light up under the mouse and
/// send "HyperlinkClicked" with their target when clicked.
class TextView : public Control {
 public:
  explicit TextView(const ControlDef& definition);
  ~TextView() override;
  void Init(const ControlDef& definition) override;
  void OnHoverStart() override {}
  void OnPressSound() override {}
  void OnLeftPressed() override;
  void OnLeftReleased() override;
  void OnLeftHeld() override;
  void OnMouseExit() override;
  void Update(float seconds) override;
  void Render() override;
  bool IsInteractive() const override { return true; }
  void OnMouseMove(const MouseState& mouse) override;

  float GetScroll() const { return m_scroll; }
  bool IsPressed() const { return m_bPressed; }
  TextRender* GetTextRender() const { return m_pTextRender.get(); }

 private:
  void OnReset(MessageEmpty& message);
  void OnScroll(std::int32_t toBottom);
  bool OnLink() const { return m_pPiece && m_pPiece->linkId >= 0; }

  std::unique_ptr<TextRender> m_pTextRender;
  float m_scroll = 0.0f;
  std::int32_t m_pending = 0;
  const TextObject* m_pPiece = nullptr;
  bool m_bPressed = false;
  float m_wheel = 0.0f;
  std::int32_t m_dragStep = 0;
  ValueIn<GuiColour>* m_pHoverColour = nullptr;
  ValueIn<std::int32_t>* m_pSize = nullptr;
  ValueIn<GString<char16_t>>* m_pText = nullptr;
  ValueIn<std::int32_t>* m_pAutoScroll = nullptr;
  ValueIn<bool>* m_pHCenter = nullptr;
  ValueIn<float>* m_pAlphaF = nullptr;
  Signal<MessageText>* m_pHyperlinkClicked = nullptr;
};

}  // namespace Gui
