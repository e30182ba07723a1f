/*
 * Moves an alpha value back and forth between two limits and writes it, scaled by the control
 * colour's alpha, to the image rectangle. Init has to run before Update, which dereferences the
 * three inputs created there. Limits and speed are read again on each update, so a changed input
 * takes effect mid-pulse.
 */
#include "game/frontend/ZORVideoHighlight.h"

#include <algorithm>

#include "engine/common/QyFloatToInt.h"

ZORVideoHighlight::ZORVideoHighlight(const Gui::ControlDef& definition) : Gui::Image(definition) {}

ZORVideoHighlight::~ZORVideoHighlight() = default;

void ZORVideoHighlight::Init(const Gui::ControlDef& definition) {
  Gui::Image::Init(definition);
  m_pMinAlpha = CreateValueIn<std::int32_t>("minAlpha", 0);
  m_pMaxAlpha = CreateValueIn<std::int32_t>("maxAlpha", 255);
  m_pAlphaPerSec = CreateValueIn<std::int32_t>("alphaPerSec", 255);
}

void ZORVideoHighlight::Update(float seconds) {
  Gui::Image::Update(seconds);
  const float low = static_cast<float>(m_pMinAlpha->Get());
  const float high = static_cast<float>(m_pMaxAlpha->Get());
  const float step = seconds * static_cast<float>(m_pAlphaPerSec->Get());
  // Only the limit ahead is tested, and overshoot is dropped: with limits 55 and 205, a fall from
  // 155 by 150 stops at 55, not 5, and turns.
  if (m_bFalling) {
    m_alpha -= step;
    if (m_alpha <= low) {
      m_alpha = low;
      m_bFalling = false;
    }
  } else {
    m_alpha += step;
    if (m_alpha >= high) {
      m_alpha = high;
      m_bFalling = true;
    }
  }
  Gui::ValueIn<Gui::GuiColour>* colourInput = GetColourInput();
  Gui::GuiColour colour = colourInput ? colourInput->Get() : Gui::GuiColour{};
  // Limits outside 0..255 come out as the nearest byte.
  const std::int32_t alpha = QyFloatToInt(m_alpha * (1.0f / 255.0f) * static_cast<float>(colour.alpha));
  colour.alpha = static_cast<std::uint8_t>(std::clamp(alpha, 0, 255));
  GetImageRect().SetColour(colour);
}
