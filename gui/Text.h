#pragma once
// A laid-out text.

#include <memory>

#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/TextRender.h"

namespace Gui {

/// One laid-out text (markup allowed) with a shadow, size and horizontal
/// centring from its values, in the font of its first Fonts entry. Takes no
/// input.
class Text : public Control {
 public:
  explicit Text(const ControlDef& definition);
  ~Text() override;
  void Init(const ControlDef& definition) override;
  void Update(float seconds) override;
  void Render() override;
  bool IsInteractive() const override { return false; }

  TextRender* GetTextRender() const { return m_pTextRender.get(); }

 protected:
  /// The control's "Colour", white when it has none.
  GuiColour ControlColour() const;
  /// Hands a wide text value to the text render.
  static void SetRenderText(TextRender& render, const GString<char16_t>& text);

  std::unique_ptr<TextRender> m_pTextRender;
  ValueIn<std::int32_t>* m_pShadowDist = nullptr;
  ValueIn<GString<char16_t>>* m_pText = nullptr;
  ValueIn<std::int32_t>* m_pSize = nullptr;
  ValueIn<bool>* m_pHCenterText = nullptr;
};

}  // namespace Gui
