/*
 * Builds a bar's images from its data list and cuts the fill to a value. Init has to run before
 * Update, which reads the value input made there. Update places both images, then on a changed
 * value narrows the fill's texture range and its width by the same share.
 */
#include "gui/ProgressBar.h"

#include "engine/common/QyFloatToInt.h"

namespace Gui {

ProgressBar::ProgressBar(const ControlDef& definition) : Control(definition) {}

ProgressBar::~ProgressBar() = default;

void ProgressBar::Init(const ControlDef& definition) {
  m_pValue = CreateValueIn<float>("value", 0.5f);
  m_pFill.reset();
  m_pBack.reset();
  const GuiArray<GString<char>>& data = definition.GetData();
  if (data.GetCount() > 0) {
    m_pFill = std::make_unique<RenderRect>(GetGui());
    m_pFill->AddTextureByName(data[0].c_str());
    SizeToTexture(*m_pFill, false);
    UpdateRenderRect(*m_pFill);
  }
  if (data.GetCount() > 1) {
    m_pBack = std::make_unique<RenderRect>(GetGui());
    m_pBack->AddTextureByName(data[1].c_str());
    UpdateRenderRect(*m_pBack);
  }
  // Read after SizeToTexture, which can give a bar without a size the texture's width.
  m_fullWidth = QyFloatToInt(GetSize().x);
}

void ProgressBar::Update(float /*seconds*/) {
  if (m_pBack) UpdateRenderRect(*m_pBack);
  if (m_pFill) UpdateRenderRect(*m_pFill);
  if (!m_pValue->IsChanged()) return;
  // Not above 0, NaN included, is empty; above 1 is full.
  const float value = m_pValue->Get();
  const float fraction = value > 1.0f ? 1.0f : (value > 0.0f ? value : 0.0f);
  const std::int32_t width = QyFloatToInt(fraction * static_cast<float>(m_fullWidth));
  if (!m_pFill) return;
  // Taken from the whole-pixel width so that picture and quad agree: 51 of 200 gives 0.255.
  const float u = m_fullWidth > 0 ? static_cast<float>(width) / static_cast<float>(m_fullWidth) : 0.0f;
  m_pFill->SetUVRange(u, 1.0f);
  m_pFill->SetSize(width, QyFloatToInt(GetSize().y));
}

void ProgressBar::Render() {
  if (m_pBack) m_pBack->Render();
  if (m_pFill) m_pFill->Render();
}

}  // namespace Gui
