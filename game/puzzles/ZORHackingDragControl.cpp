/*
 * Turns messages into the look of a cell's picture. The slots only store a target angle or set a
 * flag or the animation's state; Update then moves the current angle towards the target, gives it
 * to the control and refreshes the picture, which Render draws. Angles are kept in radians, while
 * messages bring degrees.
 */
#include "game/puzzles/ZORHackingDragControl.h"

#include "game/puzzles/ZORPuzzleAngles.h"

#include <cmath>

#include "gui/AnimTextureWrapper.h"
#include "gui/ControlHelpers.h"
#include "gui/EventManager.h"
#include "gui/Gui.h"
#include "gui/SlotBase.h"
#include "gui/TextureWrapper.h"

namespace {

using ZORPuzzleAngles::kTwoPi;

// Into 0 .. 2 pi, as many turns as it takes at once.
float Normalised(float angle) {
  // fmod keeps the sign of its input: -90 degrees comes out as -pi / 2, and one added turn makes
  // it 3 pi / 2.
  float wrapped = std::fmod(angle, kTwoPi);
  if (wrapped < 0.0f) wrapped += kTwoPi;
  return wrapped;
}

}  // namespace

ZORHackingDragControl::ZORHackingDragControl(const Gui::ControlDef& definition)
    : Gui::DraggableControl(definition), m_picture(definition.GetGui()) {}

void ZORHackingDragControl::Init(const Gui::ControlDef& definition) {
  Gui::DraggableControl::Init(definition);
  m_picture.ClearTextures();
  // The pointer leads into the textures just cleared, so it must not outlive them.
  m_pAnimation = nullptr;
  if (definition.GetData().GetCount() > 0) {
    m_picture.AddTextureByName(definition.GetData()[0].c_str());
    SizeToTexture(m_picture, false);
    UpdateRenderRect(m_picture);
    if (m_picture.GetTextureCount() > 0) m_pAnimation = m_picture.GetTextureWrapper(0)->AsAnimWrapper();
    if (m_pAnimation) {
      // The animation waits on its first frame until "start_animate" arrives.
      m_pAnimation->Stop();
      m_pAnimation->Restart();
    }
  }
  AddMessageSlot("rotate", this, &ZORHackingDragControl::OnRotate);
  AddMessageSlot("flip", this, &ZORHackingDragControl::OnFlip);
  AddMessageSlot("allow_drag", this, &ZORHackingDragControl::OnAllowDrag);
  // The search goes by the control's name and finds the slot added above, so it has to come after
  // AddMessageSlot.
  if (Gui::Gui* gui = GetGui()) m_pFlipSlot = gui->GetEventManager().FindSlot(GetName(), "flip");
  if (m_pAnimation) {
    AddMessageSlot("start_animate", this, &ZORHackingDragControl::OnStartAnimate);
    AddMessageSlot("stop_animate", this, &ZORHackingDragControl::OnStopAnimate);
    AddMessageSlot("reset_animate", this, &ZORHackingDragControl::OnResetAnimate);
  }
}

void ZORHackingDragControl::OnStartAnimate(Gui::MessageEmpty& /*message*/) {
  if (m_pAnimation) m_pAnimation->Play();
}

void ZORHackingDragControl::OnStopAnimate(Gui::MessageEmpty& /*message*/) {
  if (m_pAnimation) m_pAnimation->Stop();
}

void ZORHackingDragControl::OnResetAnimate(Gui::MessageEmpty& /*message*/) {
  if (m_pAnimation) m_pAnimation->Restart();
}

void ZORHackingDragControl::OnRotate(Gui::MessageFloat& message) {
  m_target = message.value / 360.0f * kTwoPi;
  if (!m_angleKnown) {
    m_current = m_target;
    m_angleKnown = true;
  }
}

void ZORHackingDragControl::Turn(float seconds) {
  // 1. A picture that flips shows only right angles: it never animates.
  if (m_pFlipSlot && m_pFlipSlot->GetSignals().GetCount() > 0) m_current = m_target;
  // 2.
  if (m_current == m_target) return;
  m_current = Normalised(m_current);
  m_target = Normalised(m_target);
  // This is sin(current - target). Below zero, a growing angle is the shorter way: from 270 to 0
  // degrees it is -1. Exactly zero gives no direction, and the angle is set at once.
  const float k = std::sin(m_current) * std::cos(m_target) - std::cos(m_current) * std::sin(m_target);
  if (k < 0.0f) {
    // From 270 to 0 the goal is 360, so the angle can grow without meeting the wrap. Once past it,
    // the angle takes the target, 0 and not 360, which makes the two equal and ends the turn.
    const float goal = m_target < m_current ? m_target + kTwoPi : m_target;
    m_current += kTwoPi * seconds;
    if (m_current > goal) m_current = m_target;
  } else if (k > 0.0f) {
    // The mirror case: from 0 to 270 the goal is -90. The angle may be negative between frames,
    // and the next call wraps it again.
    const float goal = m_target > m_current ? m_target - kTwoPi : m_target;
    m_current -= kTwoPi * seconds;
    if (m_current < goal) m_current = m_target;
  } else {
    m_current = m_target;
  }
}

void ZORHackingDragControl::Update(float seconds) {
  Turn(seconds);
  // The rotation is set before the picture is refreshed, so the picture shows this frame's angle.
  SetRotation(m_current);
  UpdateRenderRect(m_picture);
}

void ZORHackingDragControl::Render() {
  m_picture.Render();
}
