#pragma once
// A line of text the player types.

#include <memory>

#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/RenderRect.h"
#include "gui/TextRender.h"

namespace Gui {

/// A text box over a background (Data 0) with a caret (Data 1) that blinks
/// every half second while the box has the keyboard focus. Its text is
/// empty: no key changes it, and `HandleKey` answers whether the text has
/// yet to reach the text render (before the first update).
class EditBox : public Control {
 public:
  static constexpr float kBlink = 0.5f;

  explicit EditBox(const ControlDef& definition);
  ~EditBox() override;
  void Init(const ControlDef& definition) override;
  bool HandleKey(std::int32_t keyCode) override;
  void OnFocusGained() override { m_bFocused = true; }
  void OnFocusLost() override { m_bFocused = false; }
  void Update(float seconds) override;
  void Render() override;
  bool IsInteractive() const override { return true; }

  bool IsCaretShown() const { return m_bCaretShown; }
  const RenderRect* GetBackground() const { return m_pBackground.get(); }
  const RenderRect* GetCaret() const { return m_pCaret.get(); }
  const TextRender& GetTextRender() const { return m_textRender; }

 private:
  TextRender m_textRender;
  GString<char16_t> m_text;
  bool m_bTextToSet = true;
  std::unique_ptr<RenderRect> m_pBackground;
  std::unique_ptr<RenderRect> m_pCaret;
  bool m_bFocused = false;
  bool m_bCaretShown = false;
  float m_blinkTimer = 0.0f;
  ValueIn<std::int32_t>* m_pSize = nullptr;
};

}  // namespace Gui
