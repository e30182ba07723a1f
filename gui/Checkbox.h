#pragma once
// A box that toggles with its label.

#include <memory>

#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/RenderRect.h"
#include "gui/Signal.h"
#include "gui/TextRender.h"

namespace Gui {

/// An image with an unticked (Data 0), a ticked (1) and a ticked-and-hovered
/// (2) picture, toggled by a left release (which sends "LeftMouseBtn") or
/// set silently by "SetState", with an optional text label 8 units beside
/// it, made once "Text" is not empty.
class Checkbox : public Control {
 public:
  static constexpr float kLabelGap = 8.0f;

  explicit Checkbox(const ControlDef& definition);
  ~Checkbox() override;
  void Init(const ControlDef& definition) override;
  void OnLeftReleased() override;
  void OnMouseEnter() override { m_bHovered = true; }
  void OnMouseExit() override { m_bHovered = false; }
  void Update(float seconds) override;
  void Render() override;

  bool IsTicked() const { return m_bTicked; }
  const RenderRect& GetRenderRect() const { return m_image; }
  /// The label, or null before one is made.
  const TextRender* GetLabel() const { return m_pLabel.get(); }

 private:
  void OnSetState(MessageBool& message) { m_bTicked = message.value; }

  RenderRect m_image;
  bool m_bTicked = false;
  bool m_bHovered = false;
  bool m_bShownTicked = false;
  bool m_bShownHovered = false;
  std::unique_ptr<TextRender> m_pLabel;
  ValueIn<GString<char16_t>>* m_pText = nullptr;
  ValueIn<GuiColour>* m_pTextColour = nullptr;
  ValueIn<std::int32_t>* m_pTextSize = nullptr;
  ValueIn<bool>* m_pLeftAlign = nullptr;
  Signal<MessageBool>* m_pLeftMouseBtn = nullptr;
};

}  // namespace Gui
