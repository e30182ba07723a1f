/*
 * Builds one textured strip in Init, then refreshes and draws it each frame. Init sizes the
 * control before it reads the texture's width, and Update and Render skip their work while no
 * picture exists.
 */
#include "game/puzzles/ZORHackingBeamControl.h"

#include "gui/AnimTextureWrapper.h"
#include "gui/ControlHelpers.h"
#include "gui/TextureWrapper.h"

void ZORHackingBeamControl::Init(const Gui::ControlDef& definition) {
  m_pPicture.reset();
  if (definition.GetData().GetCount() == 0) return;
  m_pPicture = std::make_unique<Gui::RenderRect>(definition.GetGui());
  Gui::AddDataTextures(*m_pPicture, definition);
  SizeToTexture(*m_pPicture, false);
  UpdateRenderRect(*m_pPicture);
  std::int32_t width = 0;
  std::int32_t height = 0;
  if (!m_pPicture->GetTextureSize(width, height)) return;
  // A texture 8 wide placed at x = 100 gives half = 4 and a left edge at 96. The pivot (4, 0) then
  // falls on x = 100 again, so turning leaves that point still.
  const float half = static_cast<float>(width) / 2.0f;
  // The position given is where the strip starts: its top centre.
  SetPosition(GetPosition().x - half, GetPosition().y);
  m_pPicture->SetPivot(half, 0.0f);
  if (Gui::AnimTextureWrapper* animation = m_pPicture->GetTextureWrapper(0)->AsAnimWrapper())
    animation->Play();
}

void ZORHackingBeamControl::Update(float /*seconds*/) {
  if (m_pPicture) UpdateRenderRect(*m_pPicture);
}

void ZORHackingBeamControl::Render() {
  if (m_pPicture) m_pPicture->Render();
}
