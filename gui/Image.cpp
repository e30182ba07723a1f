/*
 * Shows a control's texture, with optional scrolling and spinning, and lets a message swap the
 * picture. Init creates the inputs that Update polls, so it must run first; the scroll and spin
 * inputs exist only when HasWholeFirstTexture holds, and their pointers stay null otherwise.
 */
#include "gui/Image.h"

#include "gui/ControlHelpers.h"

namespace Gui {

Image::Image(const ControlDef& definition) : Control(definition), m_image(definition.GetGui()) {}

void Image::Init(const ControlDef& definition) {
  AddDataTextures(m_image, definition);
  SetImage(m_image.GetCurrentImage());
  SizeToTexture(m_image, false);
  UpdateRenderRect(m_image);
  AddMessageSlot("ChangeImage", this, &Image::OnChangeImage);
  m_pAdditive = CreateValueIn<bool>("Additive", false);
  m_pDisplayIfNoTexture = CreateValueIn<bool>("DisplayIfNoTexture", true);
  m_pUPerSecond = nullptr;
  m_pVPerSecond = nullptr;
  m_pDegsPerSecond = nullptr;
  if (HasWholeFirstTexture(m_image)) {
    m_pUPerSecond = CreateValueIn<float>("UPerSecond", 0.0f);
    m_pVPerSecond = CreateValueIn<float>("VPerSecond", 0.0f);
    m_pDegsPerSecond = CreateValueIn<std::int32_t>("DegsPerSecond", 0);
  }
}

void Image::OnChangeImage(MessageString& message) {
  m_image.ClearTextures();
  // An empty name leaves the image without a texture.
  if (!message.value.IsEmpty()) m_image.AddTextureByName(message.value.c_str());
  // What reads the control's picture (the loading screen's title) sees the
  // new one.
  SetImage(m_image.GetCurrentImage());
}

void Image::Update(float seconds) {
  UpdateRenderRect(m_image);
  if (m_pAdditive->IsChanged()) m_image.SetAdditive(m_pAdditive->Get());
  // U and V are created together, so one test covers both.
  if (m_pUPerSecond) m_image.ScrollUVs(seconds * m_pUPerSecond->Get(), seconds * m_pVPerSecond->Get());
  if (m_pDegsPerSecond) {
    // 90 degrees a second become 90 / 360 x 2 pi, about 1.57 radians.
    if (m_pDegsPerSecond->IsChanged())
      m_spinSpeed = static_cast<float>(m_pDegsPerSecond->Get()) / 360.0f * kTwoPi;
    m_image.Spin(seconds * m_spinSpeed);
  }
}

void Image::Render() {
  if (m_image.GetTextureCount() == 0 && !m_pDisplayIfNoTexture->Get()) return;
  m_image.Render();
}

}  // namespace Gui
