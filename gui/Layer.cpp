/*
 * Keeps a tree of GUI layers, each with one root control, and runs their fading, modality, drawing
 * and hit testing. Update steps a layer's alpha before its children's, because a child multiplies
 * its own by the parent's result. Render draws the controls and then the children on top, and
 * HitTest asks in the opposite order. Signals and slots hang on the layer's name and links are
 * joined by name, so layers need their names before RecursivelyConnectLinks runs.
 */
#include "gui/Layer.h"

#include "engine/common/QyFloatToInt.h"
#include "gui/ControlDef.h"
#include "gui/CoordSystem.h"
#include "gui/Entry.h"
#include "gui/EventManager.h"
#include "gui/Gui.h"
#include "gui/Log.h"
#include "gui/MouseState.h"
#include "gui/QySgRenderTarget.h"

namespace Gui {

Layer::Layer(Gui* gui) : m_pGui(gui) {
  // Registered while still unnamed; SetName later moves the entry.
  if (m_pGui) m_pGui->GetLayerRegistry().InsertSorted(this);
  m_children.Grow(2);
  m_pRootControl = std::make_unique<Entry>(ControlDef(gui, ""));
}

Layer::~Layer() {
  // The target was created with a pointer to this layer, so it goes first.
  ReleaseRenderTarget();
  for (std::uint32_t i = 0; i < m_signalLinks.GetCount(); ++i) delete m_signalLinks[i];
  m_signalLinks.Clear();
  m_pShowSlot.reset();
  m_pHideSlot.reset();
  m_pShowModalSlot.reset();
  m_pFullyFadedOut.reset();
  m_pFullyFadedIn.reset();
  m_pRootControl.reset();
  // A layer deleted while modal must not stay in the root's modal list.
  if (m_pGui) {
    m_pGui->RemoveModal(this);
    m_pGui->GetLayerRegistry().RemoveObject(this);
  }
}

void Layer::SetName(const char* name) {
  // The registry is sorted, so the layer leaves it before its name changes and goes back in at its
  // new place.
  if (m_pGui) m_pGui->GetLayerRegistry().RemoveObject(this);
  m_name.Assign(name);
  if (m_pGui) m_pGui->GetLayerRegistry().InsertSorted(this);
  m_pShowSlot.reset();
  m_pHideSlot.reset();
  m_pShowModalSlot.reset();
  m_pFullyFadedOut.reset();
  m_pFullyFadedIn.reset();
  if (m_name.IsEmpty()) return;
  EventManager* events = m_pGui ? &m_pGui->GetEventManager() : nullptr;
  const char* owner = m_name.c_str();
  m_pFullyFadedOut = std::make_unique<Signal<MessageEmpty>>(events, owner, "FullyFadedOut");
  m_pFullyFadedIn = std::make_unique<Signal<MessageEmpty>>(events, owner, "FullyFadedIn");
  // Both slots call Fade with a fixed argument, so a signal starts a fade instead of switching the
  // layer at once as SetVisible does.
  m_pHideSlot =
      std::make_unique<ParameterSlot<Layer, bool>>(events, owner, "HideLayer", this, &Layer::Fade, false);
  m_pShowSlot =
      std::make_unique<ParameterSlot<Layer, bool>>(events, owner, "ShowLayer", this, &Layer::Fade, true);
  m_pShowModalSlot = std::make_unique<MessageSlot<Layer, MessageEmpty>>(
      events, owner, "ShowModal", this, static_cast<void (Layer::*)()>(&Layer::ShowModal));
}

void Layer::ShowControls(bool show) {
  // Controls hear only of real changes. They are told before the flag flips, so IsVisible still
  // gives the old answer inside their handlers.
  if (m_bVisible == show) return;
  m_pRootControl->NotifyLayerVisible(show);
  m_bVisible = show;
}

void Layer::LeaveModal() {
  if (!m_bModal) return;
  if (m_pGui) m_pGui->RemoveModal(this);
  m_bModal = false;
}

void Layer::SetVisible(bool show) {
  if (m_bAlwaysVisible) return;
  if (m_pRenderTarget) m_pRenderTarget->SetEnabled(show);
  if (show) {
    // Alpha and target move together, which leaves no fade to run and therefore sends no faded
    // signal.
    m_alpha = 255.0f;
    m_targetAlpha = 255.0f;
    ShowControls(true);
  } else {
    m_alpha = 0.0f;
    m_targetAlpha = 0.0f;
    ShowControls(false);
    LeaveModal();
  }
}

void Layer::SetVisibleRecursive(bool show) {
  // Children are switched even when this layer is always visible and ignores the call itself.
  for (std::uint32_t i = 0; i < m_children.GetCount(); ++i) m_children[i]->SetVisibleRecursive(show);
  SetVisible(show);
}

void Layer::Fade(bool in) {
  if (m_bAlwaysVisible) return;
  if (in) {
    m_targetAlpha = 255.0f;
    ShowControls(true);
  } else {
    // The controls stay visible while fading out: a hidden layer is not stepped by a normal
    // Update, so hiding now would stop the fade. StepFade hides them at 0.
    m_targetAlpha = 0.0f;
  }
}

void Layer::SetTargetAlpha(float alpha) {
  if (m_bAlwaysVisible) return;
  m_targetAlpha = alpha;
  ShowControls(true);
}

void Layer::ShowModal() {
  if (m_bAlwaysVisible) return;
  m_targetAlpha = 255.0f;
  ShowControls(true);
  m_bModal = true;
  if (m_pGui) m_pGui->AddModal(this);
}

void Layer::SetAlwaysVisible(bool always) {
  m_bAlwaysVisible = always;
  if (!always) return;
  m_alpha = 255.0f;
  m_targetAlpha = 255.0f;
  ShowControls(true);
}

void Layer::AddChild(Layer* layer) {
  if (layer) m_children.Append(layer);
}

void Layer::DeleteChildren() {
  for (std::uint32_t i = 0; i < m_children.GetCount(); ++i) {
    Layer* child = m_children[i];
    // Needed before the delete, because a layer's destructor leaves its children alone.
    child->DeleteChildren();
    delete child;
  }
  m_children.Clear();
  m_children.Grow(2);
}

Layer* Layer::FindChild(const GString<char>& name) const {
  for (std::uint32_t i = 0; i < m_children.GetCount(); ++i) {
    Layer* child = m_children[i];
    if (child->m_name.Equals(name)) return child;
    if (Layer* found = child->FindChild(name)) return found;
  }
  return nullptr;
}

void Layer::AddSignalLink(const char* name, const char* value) {
  auto* link = new ValueInOutNameVal;
  link->Name.Assign(name);
  link->Value.Assign(value);
  m_signalLinks.Append(link);
}

void Layer::RecursivelyConnectLinks(ValueManager& values, EventManager& events) {
  m_pRootControl->ConnectLinksRecursive(values, events);
  for (std::uint32_t i = 0; i < m_children.GetCount(); ++i)
    m_children[i]->RecursivelyConnectLinks(values, events);
  for (std::uint32_t i = 0; i < m_signalLinks.GetCount(); ++i) {
    const ValueInOutNameVal& link = *m_signalLinks[i];
    GString<char> owner;
    GString<char> slot;
    // "other.ShowLayer" splits into the owner "other" and the slot "ShowLayer". A value without a
    // '.' is logged and skipped, and the remaining links are still connected.
    if (!link.SplitValue(owner, slot)) {
      Log("Gui::Layer::RecursivelyConnectLinks: Error in slot format failed to find '.' in %s",
          link.Value.c_str());
      continue;
    }
    events.ConnectSignal(m_name.c_str(), link.Name.c_str(), owner.c_str(), slot.c_str());
  }
}

void Layer::StepFade(float seconds, const Layer* parent) {
  // A zero step also leaves the effective alpha as it was.
  if (seconds == 0.0f) return;
  if (m_alpha != m_targetAlpha) {
    const bool down = m_alpha >= m_targetAlpha;
    const float step = m_deltaAlpha * seconds;
    const float next = down ? m_alpha - step : m_alpha + step;
    const bool passed = down ? next <= m_targetAlpha : next >= m_targetAlpha;
    // Stops at the target instead of overshooting. From 255 to 128 at 254 a second, a 0.25 s step
    // takes 63.5: first 191.5, then 128. A rate of 0 or less jumps straight to the target.
    m_alpha = (passed || m_deltaAlpha <= 0.0f) ? m_targetAlpha : next;
    // State changes come before the signal, so listeners find the layer already hidden and no
    // longer modal. Any target other than 0 reports FullyFadedIn, even when the alpha came down to
    // it.
    if (m_alpha == 0.0f) {
      ShowControls(false);
      LeaveModal();
      if (m_pFullyFadedOut) m_pFullyFadedOut->EmitEmpty();
    } else if (m_alpha == m_targetAlpha) {
      if (m_pFullyFadedIn) m_pFullyFadedIn->EmitEmpty();
    }
  }
  m_effectiveAlpha = m_alpha * (1.0f / 255.0f) * (parent ? parent->m_effectiveAlpha : 1.0f);
}

void Layer::Update(float seconds, Layer* parent, bool force) {
  if (m_pRenderTarget) m_pRenderTarget->BeginLayer();
  if (m_bVisible || force) {
    StepFade(seconds, parent);
    m_pRootControl->SetAlpha(m_effectiveAlpha);
    m_pRootControl->UpdateTree(seconds, this, force);
  }
  for (std::uint32_t i = 0; i < m_children.GetCount(); ++i) {
    // Checked again for each child, since the fade step or a signal handler may have hidden this
    // layer during this same update.
    if (m_bVisible || force) m_children[i]->Update(seconds, this, force);
  }
  if (m_pRenderTarget) m_pRenderTarget->EndLayer();
}

void Layer::Render(bool force) {
  const bool active = m_bVisible && m_bEnabled;
  if (!force && !active) return;
  const bool savedDrawing = m_pGui ? m_pGui->IsDrawing() : true;
  // A forced pass over a hidden or disabled layer still walks its controls, but with drawing off.
  // Its children inherit that, because each one combines its own state with the current flag.
  if (m_pGui) m_pGui->SetDrawing(savedDrawing && active);
  DrawingState& drawing = Drawing();
  // Only set when not already on, so a plain child inside a render target keeps the flag. The
  // layer that owns the target clears it at the end.
  if (!drawing.renderTarget) drawing.renderTarget = m_pRenderTarget != nullptr;
  drawing.scalePos = m_bScalePos;
  drawing.scaleSize = m_bScaleSize;
  if (m_pRenderTarget) m_pRenderTarget->BeginLayer();
  m_pRootControl->RenderTree(force);
  for (std::uint32_t i = 0; i < m_children.GetCount(); ++i) {
    // A child with its own render target is not drawn as part of its parent.
    if (!m_children[i]->m_pRenderTarget) m_children[i]->Render(force);
  }
  if (m_pRenderTarget) {
    m_pRenderTarget->EndLayer();
    drawing.renderTarget = false;
  }
  drawing.scalePos = true;
  drawing.scaleSize = true;
  if (m_pGui) m_pGui->SetDrawing(savedDrawing);
}

bool Layer::HitTest(MouseState& mouse, Control*& out, bool queryOnly) {
  if (!m_bVisible || !m_bEnabled || m_pRootControl->IgnoresInput()) return false;
  const bool savedUse = mouse.IsUsingConvertedPoint();
  const std::int32_t savedX = mouse.GetX();
  const std::int32_t savedY = mouse.GetY();
  auto restore = [&] {
    if (savedUse) {
      mouse.SetConvertedPoint(savedX, savedY);
    } else {
      mouse.ClearConvertedPoint();
    }
  };
  // Inside a render target the cursor is the layer's offset, for the children as well as for the
  // controls.
  if (m_pRenderTarget) mouse.SetConvertedPoint(m_offsetX, m_offsetY);
  bool hit = false;
  if (m_effectiveAlpha != 0.0f) {
    // Backwards, because later children are drawn on top.
    for (std::uint32_t i = m_children.GetCount(); i-- > 0 && !hit;)
      hit = m_children[i]->HitTest(mouse, out, queryOnly);
    if (!hit) {
      const bool convert = !m_pRenderTarget && !m_bScalePos && m_pGui;
      const bool innerUse = mouse.IsUsingConvertedPoint();
      const std::int32_t innerX = mouse.GetX();
      const std::int32_t innerY = mouse.GetY();
      if (convert) {
        const Vector2 scale = m_pGui->GetCoordSystem().GetScale();
        // An unscaled layer needs the point in its own units: with a scale of 2, a cursor at 52 is
        // tested at 104. This is done after the children were asked and undone right after, so it
        // affects only this layer's controls.
        mouse.SetConvertedPoint(QyFloatToInt(static_cast<float>(innerX) * scale.x),
                                QyFloatToInt(static_cast<float>(innerY) * scale.y));
      }
      hit = m_pRootControl->HitTest(mouse, out, queryOnly);
      if (convert) {
        if (innerUse) {
          mouse.SetConvertedPoint(innerX, innerY);
        } else {
          mouse.ClearConvertedPoint();
        }
      }
    }
  }
  restore();
  return hit;
}

Control* Layer::FindControlAt(MouseState& mouse) {
  Control* found = nullptr;
  return HitTest(mouse, found, true) ? found : nullptr;
}

void Layer::CreateRenderTarget(const char* nodeName, const char* textureName, std::int32_t width,
                               std::int32_t height) {
  ReleaseRenderTarget();
  m_renderTarget = QySgRenderTarget::Create(m_pGui ? &m_pGui->GetCoordSystem() : nullptr, nodeName,
                                            textureName, this, width, height);
  m_pRenderTarget = static_cast<QySgRenderTarget*>(m_renderTarget.Get());
}

void Layer::ReleaseRenderTarget() {
  // Cleared before the release, so the layer no longer points at a node that is going away.
  m_pRenderTarget = nullptr;
  if (m_renderTarget) QySgRenderTarget::ReleaseHandle(m_renderTarget);
}

}  // namespace Gui
