#include "engine/effects/QySgFilter.h"

#include <cstring>

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDefNode.h"
#include "engine/effects/QyDefFilterColour.h"
#include "engine/effects/QySfxManager.h"

QySgFilter::QySgFilter() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgFilter, QySgNode, "QXFI", 348, QySfxManager::Find())

void QySgFilter::BlendToColour(const QyfRGBA& colour, float intensity, float seconds) {
  m_TargetColour = colour;
  m_fTargetIntensity = intensity;
  m_fBlendTime = seconds;
}

bool QySgFilter::BlendToPreset(const char* name, float seconds) {
  QyDefNode* filter = GetDefinition();
  if (!filter || !name) return false;
  for (QyDefNode* child = filter->GetFirstChild(); child; child = child->GetNextSibling()) {
    auto* preset = dynamic_cast<QyDefFilterColour*>(child);
    if (preset && preset->GetName() && std::strcmp(preset->GetName(), name) == 0) {
      BlendToColour(preset->GetFilterColour(), 1.0f, seconds);
      return true;
    }
    if (child->GetNextSibling() == filter->GetFirstChild()) break;
  }
  return false;
}
