/*
 * Drives a TextRender from the control's inputs and keeps the scroll offset it is drawn with.
 * Update first passes on changed inputs and refreshes the layout, then moves the offset, either by
 * AutoScroll or by the wheel or drag step the mouse handlers have left behind. Offset 0 shows the
 * top of the text, and minus the view's height puts the text just below the box. OnMouseMove
 * remembers the piece under the mouse, which decides between dragging and clicking a link.
 */
#include "gui/TextView.h"

#include <algorithm>

#include "engine/common/QyFloatToInt.h"
#include "gui/CapturedControl.h"
#include "gui/ControlHelpers.h"
#include "gui/DataManager.h"
#include "gui/GuiSoundCallback.h"
#include "gui/MouseState.h"
#include "gui/TextObject.h"

namespace Gui {

TextView::TextView(const ControlDef& definition) : Control(definition) {}

TextView::~TextView() = default;

void TextView::Init(const ControlDef& definition) {
  m_pHoverColour = CreateValueIn<GuiColour>("HoverColour", GuiColour{0, 255, 0, 255});
  m_pSize = CreateValueIn<std::int32_t>("Size", 20);
  m_pText = CreateValueIn<GString<char16_t>>("Text", GString<char16_t>());
  m_pAutoScroll = CreateValueIn<std::int32_t>("AutoScroll", 0);
  m_pHCenter = CreateValueIn<bool>("HCenter", false);
  m_pAlphaF = CreateValueIn<float>("AlphaF", 0.0f);
  m_pHyperlinkClicked = AddControlSignal<MessageText>(*this, "HyperlinkClicked");
  AddMessageSlot("Reset", this, &TextView::OnReset);
  // Both slots share one handler; the bound 1 or 0 tells it which end to go to.
  AddParameterSlot<TextView, std::int32_t>("ScrollBottom", this, &TextView::OnScroll, 1);
  AddParameterSlot<TextView, std::int32_t>("ScrollTop", this, &TextView::OnScroll, 0);
  m_pPiece = nullptr;
  m_pTextRender = std::make_unique<TextRender>(GetGui());
  m_pTextRender->SetClip(true);
  if (definition.GetFonts().GetCount() > 0 && GetGui())
    m_pTextRender->SetFont(LoadFontDef(GetGui()->GetDataManager(), definition.GetFonts()[0].c_str()));
}

void TextView::OnReset(MessageEmpty& /*message*/) {
  m_scroll = m_pAutoScroll->Get() != 0 ? -GetSize().y : 0.0f;
}

void TextView::OnScroll(std::int32_t toBottom) {
  // Negative when the text is shorter than the view; with AutoScroll at 0 the next Update clamps
  // it to 0.
  m_scroll = toBottom != 0 ? m_pTextRender->GetTotalHeight() - GetSize().y : 0.0f;
}

void TextView::Update(float seconds) {
  TextRender& render = *m_pTextRender;
  const Vector2 at = GetAbsolutePosition();
  const Vector2 size = GetSize();
  // 1: the text.
  render.SetPosition(at.x, at.y);
  if (ColourChanged()) render.SetColour(GetColourInput()->Get());
  if (SizeChanged()) render.SetBounds(size.y, size.x);
  if (m_pSize->IsChanged()) render.SetTextSize(static_cast<float>(m_pSize->Get()));
  if (AlphaChanged()) render.SetAlpha(DrawnAlpha(*this));
  if (m_pAlphaF->IsChanged()) render.SetFadeDistance(m_pAlphaF->Get());
  if (m_pText->IsChanged()) {
    const GString<char16_t>& text = m_pText->Get();
    // The pieces are laid out again: the one under the mouse goes with them.
    m_pPiece = nullptr;
    render.SetText(std::u16string_view(text.c_str(), text.Length()));
    m_scroll = 0.0f;
  }
  render.SetCentering(m_pHCenter->Get(), false);
  // Comes after the setters and before the heights are read, so that the scroll limits below fit
  // this frame's text and size.
  render.Refresh();

  // 2-3: automatic scrolling.
  const bool autoChanged = m_pAutoScroll->IsChanged();
  const std::int32_t speed = m_pAutoScroll->Get();
  // Runs after the reset for a new text, so when both inputs change in one frame the text starts
  // from below.
  if (autoChanged && speed != 0) m_scroll = -size.y;
  if (speed != 0) {
    const float limit = std::max(0.0f, render.GetTotalHeight());
    m_scroll += static_cast<float>(speed) * seconds;
    // Wraps in both directions: a positive speed runs out past the end and re-enters from below, a
    // negative one leaves below and re-enters at the end.
    if (m_scroll > limit) {
      m_scroll = -size.y;
    } else if (m_scroll < -size.y) {
      m_scroll = limit;
    }
    return;
  }

  // 4: manual scrolling, a line per wheel step.
  const float limit = std::max(0.0f, render.GetTotalHeight() - size.y);
  // While pressed, m_pending holds the drag step from OnLeftHeld and the wheel is ignored.
  // Otherwise the wheel sets it: with lines of 21, one step gives -21.
  if (!m_bPressed) {
    const float line = render.GetTextSize() + render.GetLineSpacing();
    m_pending = QyFloatToInt(-line * m_wheel);
  }
  m_scroll += static_cast<float>(m_pending);
  // Used up here, so a drag step is not applied again in a frame without a new OnLeftHeld.
  m_pending = 0;
  m_scroll = std::max(0.0f, std::min(m_scroll, limit));
}

void TextView::Render() {
  m_pTextRender->Render(m_scroll);
}

void TextView::OnMouseMove(const MouseState& mouse) {
  m_wheel = static_cast<float>(mouse.GetWheel());
  const TextObject* piece =
      m_pTextRender->FindSegmentAt(static_cast<float>(mouse.GetX()), static_cast<float>(mouse.GetY()));
  // The hover is set only when the piece changes; link id -1 stands for no link.
  if (piece != m_pPiece) m_pTextRender->SetLinkHover(piece ? piece->linkId : -1, m_pHoverColour->Get());
  m_pPiece = piece;
  m_dragStep = mouse.GetMovementY();
}

void TextView::OnLeftPressed() {
  // A press on a link starts no drag and takes no capture; the click is settled on release.
  if (OnLink()) return;
  m_bPressed = true;
  CapturedControl::Set(this);
}

void TextView::OnLeftHeld() {
  m_pending = m_dragStep;
}

void TextView::OnLeftReleased() {
  m_bPressed = false;
  if (OnLink()) {
    MessageText message;
    // The target comes from the piece OnMouseMove last found, not from one remembered at the
    // press.
    message.value.Assign(m_pPiece->linkTarget.c_str());
    m_pHyperlinkClicked->Send(message);
    if (GetGui()) GetGui()->GetSoundCallback()->PlayPressSound();
  }
  CapturedControl::Set(nullptr);
}

void TextView::OnMouseExit() {
  // With no piece left, a release after the mouse has gone sends no link.
  m_pPiece = nullptr;
  m_pTextRender->SetLinkHover(-1, m_pHoverColour->Get());
  // A wheel step of the last move must not go on scrolling after the mouse
  // has left.
  m_wheel = 0.0f;
}

}  // namespace Gui
