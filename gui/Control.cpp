/*
 * Keeps a tree of GUI controls placed, faded, drawn and hit-tested. The setters for place, size,
 * alpha and state record changes as bits in m_changes; UpdateTree brings a control's place and
 * alpha in line with its parent, runs the type's Update, in which UpdateRenderRect can copy the
 * changed state to an image, then descends and clears the bits. Parents go before children, so a
 * child reads values already current for the frame. RegisterMembers must follow construction, as
 * it creates the inputs and slots and calls the virtual Init; ConnectLinks joins them to other
 * controls by name.
 */
#include "gui/Control.h"

#include <cmath>

#include "engine/common/QyFloatToInt.h"
#include "gui/CapturedControl.h"
#include "gui/ControlDef.h"
#include "gui/ControlFactory.h"
#include "gui/EventManager.h"
#include "gui/Gui.h"
#include "gui/GuiInputPolicy.h"
#include "gui/GuiSoundCallback.h"
#include "gui/Log.h"
#include "gui/MouseState.h"
#include "gui/RenderRect.h"
#include "gui/SignalBase.h"
#include "gui/ValueLinker.h"
#include "gui/ValueManager.h"

namespace Gui {

namespace {

// The list owns its links through raw pointers, so each is deleted before Clear drops the
// pointers.
void FreeLinks(GuiArray<ValueInOutNameVal*>& links) {
  for (std::uint32_t i = 0; i < links.GetCount(); ++i) delete links[i];
  links.Clear();
}

void AppendLink(GuiArray<ValueInOutNameVal*>& links, const char* name, const char* value) {
  auto* link = new ValueInOutNameVal;
  link->Name.Assign(name);
  link->Value.Assign(value);
  links.Append(link);
}

float Truncated(float value) {
  return static_cast<float>(QyFloatToInt(value));
}

}  // namespace

Control::Control(const ControlDef& definition) : m_name(definition.GetName()), m_pGui(definition.GetGui()) {
  m_children.Grow(2);
  if (m_pGui) m_pGui->GetControlRegistry().InsertSorted(this);
  SetPosition(Truncated(definition.GetX()), Truncated(definition.GetY()));
  SetSize(Truncated(definition.GetWidth()), Truncated(definition.GetHeight()));
  // Set by hand so that the first UpdateRenderRect passes on alpha and colour even though neither
  // has changed from its default.
  m_changes |= kVisibilityChanged;
}

Control::~Control() {
  if (m_pParent) m_pParent->m_children.Remove(this);
  m_pParent = nullptr;
  for (std::uint32_t i = 0; i < m_children.GetCount(); ++i) {
    Control* child = m_children[i];
    // With the parent cleared, the child's destructor does not remove itself from m_children,
    // which would shift the list under this loop.
    child->m_pParent = nullptr;
    delete child;
  }
  m_children.Clear();
  DeleteMembers(true, true);
  FreeLinks(m_valueOutLinks);
  FreeLinks(m_valueInLinks);
  FreeLinks(m_slotLinks);
  // The capture and the input policy hold plain pointers to controls, so both must let go of this
  // one before its memory is freed.
  if (CapturedControl::Get() == this) CapturedControl::Set(nullptr);
  if (m_pGui) {
    if (m_pGui->GetGuiInputPolicy().RefersTo(this)) m_pGui->GetGuiInputPolicy().ForgetControl(this);
    m_pGui->GetControlRegistry().RemoveObject(this);
  }
}

EventManager* Control::GetEventManager() const {
  return m_pGui ? &m_pGui->GetEventManager() : nullptr;
}

ValueManager* Control::GetValueManager() const {
  return m_pGui ? &m_pGui->GetValueManager() : nullptr;
}

void Control::DeleteMembers(bool values, bool events) {
  if (values) {
    delete m_pInputs;
    m_pInputs = nullptr;
    delete m_pOutputs;
    m_pOutputs = nullptr;
    // These three point at inputs in the chain just deleted, so they must not outlive it.
    m_pColour = nullptr;
    m_pTooltip = nullptr;
    m_pRotation = nullptr;
  }
  if (events) {
    delete m_pSignals;
    m_pSignals = nullptr;
    delete m_pSlots;
    m_pSlots = nullptr;
  }
}

// The first slot becomes the head of the chain and later ones are appended to it; the head is the
// only pointer the control keeps.
void Control::AddSlotToChain(SlotBase* slot) {
  if (m_pSlots) {
    m_pSlots->Append(slot);
  } else {
    m_pSlots = slot;
  }
}

void Control::AddSignal(SignalBase* signal) {
  if (!signal) return;
  if (m_pSignals) {
    m_pSignals->Append(signal);
  } else {
    m_pSignals = signal;
  }
}

bool Control::OwnsSignal(const SignalBase* signal) const {
  for (const SignalBase* held = m_pSignals; held; held = held->GetNext()) {
    if (held == signal) return true;
  }
  return false;
}

// Runs after the constructor, because Init is virtual and would not reach the derived type from
// the base constructor. Old members are deleted before new ones of the same names are created, so
// pointers to them obtained earlier become invalid on a second call.
void Control::RegisterMembers(const ControlDef& definition) {
  DeleteMembers(true, false);
  m_pColour = CreateValueIn<GuiColour>("Colour", GuiColour{255, 255, 255, 255});
  m_pTooltip = CreateValueIn<GString<char16_t>>("Tooltip", GString<char16_t>());
  m_pRotation = CreateValueIn<float>("Rotation", 0.0f);
  DeleteMembers(false, true);
  m_bStatic = definition.IsStatic();
  // A static control goes without these common slots, but its Init can still add slots of its own.
  if (!m_bStatic) {
    AddMessageSlot("SetDisabled", this, &Control::OnSetDisabled);
    AddMessageSlot("EnableVisible", this, &Control::OnEnableVisible);
    // Show and Hide share one handler and differ only in the bound parameter.
    AddParameterSlot("Show", this, &Control::SetVisible, true);
    AddParameterSlot("Hide", this, &Control::SetVisible, false);
    AddMessageSlot("PositionCenter", this, &Control::OnPositionCenter);
    AddMessageSlot("Position", this, &Control::OnPosition);
  }
  Init(definition);
}

void Control::OnHoverStart() {
  if (IsInteractive() && m_pGui) m_pGui->GetSoundCallback()->PlayHoverSound();
}

void Control::OnPressSound() {
  if (IsInteractive() && m_pGui) m_pGui->GetSoundCallback()->PlayPressSound();
}

Control* Control::CreateChild(const ControlDef& definition) {
  Control* control = m_pGui ? m_pGui->GetControlFactory()->Create(m_pGui, definition) : nullptr;
  // The parent is set only after the factory returns, so the parent's offset enters the absolute
  // position at the next SetPosition, such as the one that opens UpdateTree.
  if (control) AddChild(control);
  return control;
}

Control* Control::CreateChildAtFront(const ControlDef& definition) {
  Control* control = m_pGui ? m_pGui->GetControlFactory()->Create(m_pGui, definition) : nullptr;
  if (control) {
    // The first child is updated and drawn before its siblings and hit-tested after them, so it
    // lies beneath them.
    m_children.Prepend(control);
    control->m_pParent = this;
  }
  return control;
}

void Control::AddChild(Control* control) {
  if (!control) return;
  m_children.Append(control);
  control->m_pParent = this;
}

// A control that is not in the list keeps its parent. After a successful removal this control no
// longer deletes it, so ownership passes to the caller.
void Control::RemoveChild(Control* control) {
  if (!control || !m_children.Remove(control)) return;
  control->m_pParent = nullptr;
}

void Control::DeleteChild(Control*& control) {
  if (!control) return;
  m_children.Remove(control);
  // Clearing the parent spares the destructor a second removal from this list. A control that
  // belongs to another parent keeps the pointer, and its destructor takes it out of that parent's
  // list.
  if (control->m_pParent == this) control->m_pParent = nullptr;
  delete control;
  control = nullptr;
}

void Control::UpdateCentre() {
  m_centreX = QyFloatToInt(m_absolute.x + m_size.x * 0.5f);
  m_centreY = QyFloatToInt(m_absolute.y + m_size.y * 0.5f);
}

void Control::SetPosition(float x, float y) {
  m_position = {x, y};
  Vector2 absolute = m_position;
  if (m_pParent) {
    absolute.x += m_pParent->m_absolute.x;
    absolute.y += m_pParent->m_absolute.y;
  }
  // Compares absolute places, so calling this with an unchanged position still notices a moved
  // parent: for a child at x 10, a parent going from 100 to 150 turns 110 into 160 and sets the
  // change bit.
  if (absolute == m_absolute) return;
  m_absolute = absolute;
  m_changes |= kPositionChanged;
  UpdateCentre();
}

void Control::SetSize(float width, float height) {
  if (m_size.x == width && m_size.y == height) return;
  m_changes |= kSizeChanged;
  m_size = {width, height};
  UpdateCentre();
}

void Control::JumpTo(float x, float y) {
  SetPosition(x, y);
  m_bMoving = false;
  m_moveTarget = m_position;
}

void Control::MoveTo(std::int32_t x, std::int32_t y, float seconds) {
  const auto targetX = static_cast<float>(x);
  const auto targetY = static_cast<float>(y);
  // The negated test also sends a NaN duration to the jump.
  if (!(seconds > 0.0f)) {
    // No time to move in: arrive at once (a speed would divide by zero).
    JumpTo(targetX, targetY);
    return;
  }
  m_bMoving = true;
  m_moveTarget = {targetX, targetY};
  const float perSecond = 1.0f / seconds;
  // Each axis has its own speed so that both arrive together: from (0, 0) to (100, 50) in 2
  // seconds gives 50 and 25 units per second.
  m_moveSpeed = {std::abs(targetX - m_position.x) * perSecond, std::abs(targetY - m_position.y) * perSecond};
}

void Control::StepMove(float seconds) {
  if (!m_bMoving) return;
  // Tested before stepping, so IsMoving stays true through the frame that reaches the target and
  // turns false in the next update.
  if (m_position == m_moveTarget) {
    m_bMoving = false;
    m_moveSpeed = {};
    return;
  }
  // Clamps to the target, so the equality test above can succeed: from 90 towards 100 at 50 units
  // per second, a step of 0.5 seconds would give 115 and returns 100.
  auto step = [seconds](float from, float to, float speed) {
    if (from < to) {
      const float next = from + speed * seconds;
      return next > to ? to : next;
    }
    const float next = from - speed * seconds;
    return next < to ? to : next;
  };
  SetPosition(step(m_position.x, m_moveTarget.x, m_moveSpeed.x),
              step(m_position.y, m_moveTarget.y, m_moveSpeed.y));
}

void Control::SizeToTexture(const RenderRect& rect, bool force) {
  std::int32_t width = 0;
  std::int32_t height = 0;
  if (!rect.GetTextureSize(width, height)) return;
  Vector2 size = m_size;
  // A size of zero means "take the texture's"; each axis is decided separately unless forced.
  if (size.x == 0.0f || force) size.x = static_cast<float>(width);
  if (size.y == 0.0f || force) size.y = static_cast<float>(height);
  SetSize(size.x, size.y);
}

void Control::SetVisible(bool visible) {
  m_changes |= kVisibilityChanged;
  m_bVisible = visible;
}

void Control::SetDisabled(bool disabled) {
  // The alpha bit is set too, because a disabled control is drawn at half its alpha.
  m_changes |= kVisibilityChanged | kAlphaChanged;
  m_bDisabled = disabled;
}

void Control::SetAlpha(float alpha) {
  if (alpha == m_alpha) return;
  m_changes |= kAlphaChanged;
  m_alpha = alpha;
}

void Control::SetMirrored(bool mirrored) {
  if (mirrored == m_bMirrored) return;
  m_changes |= kMirroredChanged;
  m_bMirrored = mirrored;
}

void Control::SetRotation(float rotation) {
  if (!m_pRotation) return;
  const float current = m_pRotation->Get();
  // An input with a source keeps the value it gets from there.
  if (rotation == current || m_pRotation->GetSource()) return;
  m_pRotation->Set(rotation);
}

void Control::AddValueOutLink(const char* name, const char* value) {
  AppendLink(m_valueOutLinks, name, value);
}

// Keeps one link per input name, whereas the output and slot lists accept repeated names.
void Control::SetValueInLink(const char* name, const char* value) {
  const GString<char> wanted(name);
  for (std::uint32_t i = 0; i < m_valueInLinks.GetCount(); ++i) {
    if (m_valueInLinks[i]->Name.Equals(wanted)) {
      m_valueInLinks[i]->Value.Assign(value);
      return;
    }
  }
  AppendLink(m_valueInLinks, name, value);
}

void Control::AddSlotLink(const char* name, const char* value) {
  AppendLink(m_slotLinks, name, value);
}

void Control::UpdateTree(float seconds, Layer* layer, bool force) {
  // Reapplies the control's own position to pick up any movement of the parent.
  SetPosition(m_position.x, m_position.y);
  if (m_pParent) {
    // A child's alpha is overwritten here in each update, so a value set on it directly does not
    // last. A disabled parent with alpha 0.8 hands down 0.4, and an enabled child passes that 0.4
    // on unhalved.
    const float inherited = m_pParent->m_bDisabled ? m_pParent->m_alpha * 0.5f : m_pParent->m_alpha;
    SetAlpha(inherited);
  }
  StepMove(seconds);
  if (m_bVisible || force) {
    Update(seconds);
    for (std::uint32_t i = 0; i < m_children.GetCount(); ++i)
      m_children[i]->UpdateTree(seconds, layer, force);
  }
  // Cleared last, since Update reads the bits; a change made between frames thus stays marked
  // until the next update has run.
  m_changes = 0;
}

void Control::RenderTree(bool force) {
  if (!force && !m_bVisible) return;
  const bool saved = m_pGui ? m_pGui->IsDrawing() : true;
  // Under force a hidden control is still walked, but with drawing off for it and its whole
  // subtree. The saved flag is put back at the end so that siblings are unaffected.
  if (m_pGui) m_pGui->SetDrawing(saved && m_bVisible);
  Render();
  for (std::uint32_t i = 0; i < m_children.GetCount(); ++i) m_children[i]->RenderTree(force);
  if (m_pGui) m_pGui->SetDrawing(saved);
}

bool Control::HitTest(const MouseState& mouse, Control*& out, bool queryOnly) {
  // Hidden, disabled or input-ignoring controls shut out their children as well.
  if (!m_bVisible || m_bIgnoreInput || m_bDisabled) return false;
  // Goes backwards because later children are drawn on top. Children are asked before the bounds
  // test, so one that sticks out of its parent can still be hit.
  for (std::uint32_t i = m_children.GetCount(); i-- > 0;) {
    if (m_children[i]->HitTest(mouse, out, queryOnly)) return true;
  }
  const auto x = static_cast<float>(mouse.GetX());
  const auto y = static_cast<float>(mouse.GetY());
  // Both edges count as inside: with x 100 and width 20, mouse positions 100 to 120 hit. On a
  // miss, out is left unchanged.
  if (x < m_absolute.x || x > m_absolute.x + m_size.x || y < m_absolute.y || y > m_absolute.y + m_size.y)
    return false;
  if (!IsInteractive()) return false;
  if (!queryOnly) OnMouseMove(mouse);
  out = this;
  return true;
}

void Control::UpdateRenderRect(RenderRect& rect) {
  if (PositionChanged()) rect.SetPosition(QyFloatToInt(m_absolute.x), QyFloatToInt(m_absolute.y));
  if (SizeChanged()) rect.SetSize(QyFloatToInt(m_size.x), QyFloatToInt(m_size.y));
  if (IsRotationDirty()) rect.SetRotation(m_pRotation->Get());
  if (MirroredChanged()) rect.SetFlipU(m_bMirrored);
  const bool visibility = (m_changes & kVisibilityChanged) != 0;
  // The halving applies only to what is drawn; m_alpha itself keeps its full value.
  if (AlphaChanged() || visibility) rect.SetAlpha(m_bDisabled ? m_alpha * 0.5f : m_alpha);
  if (ColourChanged() || visibility) rect.SetColour(m_pColour ? m_pColour->Get() : GuiColour{});
}

void Control::NotifyLayerVisible(bool shown) {
  OnLayerVisible(shown);
  for (std::uint32_t i = 0; i < m_children.GetCount(); ++i) m_children[i]->NotifyLayerVisible(shown);
}

void Control::ConnectLinks(ValueManager& values, EventManager& events) {
  ValueLinker::ConnectOutputLinks(values, m_pOutputs, m_valueOutLinks);
  ValueLinker::ConnectInputLinks(values, m_pInputs, m_valueInLinks);
  for (std::uint32_t i = 0; i < m_slotLinks.GetCount(); ++i) {
    const ValueInOutNameVal& link = *m_slotLinks[i];
    GString<char> owner;
    GString<char> slot;
    // The value has the form owner.slot: a link named "LeftMouseBtn" with the value "panel.Show"
    // connects this control's signal to slot "Show" of "panel". A malformed link is logged and
    // skipped, and the rest still connect.
    if (!link.SplitValue(owner, slot)) {
      Log("Gui::Control::ConnectLinks: Error in slot format failed to find '.' in %s", link.Value.c_str());
      continue;
    }
    events.ConnectSignal(m_name.c_str(), link.Name.c_str(), owner.c_str(), slot.c_str());
  }
}

void Control::ConnectLinksRecursive(ValueManager& values, EventManager& events) {
  ConnectLinks(values, events);
  for (std::uint32_t i = 0; i < m_children.GetCount(); ++i)
    m_children[i]->ConnectLinksRecursive(values, events);
}

}  // namespace Gui
