/*
 * Adds an upright second picture under the turning one. The base class runs first in Init and
 * Update, since the second picture takes its size and place from the control.
 */
#include "game/puzzles/ZORHackingDragControl2.h"

ZORHackingDragControl2::ZORHackingDragControl2(const Gui::ControlDef& definition)
    : ZORHackingDragControl(definition), m_second(definition.GetGui()) {}

void ZORHackingDragControl2::Init(const Gui::ControlDef& definition) {
  ZORHackingDragControl::Init(definition);
  m_second.ClearTextures();
  if (definition.GetData().GetCount() >= 2) m_second.AddTextureByName(definition.GetData()[1].c_str());
  m_second.SetSize(static_cast<std::int32_t>(GetSize().x), static_cast<std::int32_t>(GetSize().y));
  UpdateRenderRect(m_second);
}

void ZORHackingDragControl2::Update(float seconds) {
  ZORHackingDragControl::Update(seconds);
  UpdateRenderRect(m_second);
  // UpdateRenderRect also applies the control's rotation, so the reset must follow it.
  m_second.SetRotation(0.0f);
}

void ZORHackingDragControl2::Render() {
  if (m_second.GetTextureCount() > 0) m_second.Render();
  ZORHackingDragControl::Render();
}
