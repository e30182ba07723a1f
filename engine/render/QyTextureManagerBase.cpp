#include "engine/render/QyTextureManagerBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyDefTextureNode.h"
#include "engine/render/QyResTexture.h"
#include "engine/render/QyResTextureHeader.h"

QyTextureManagerBase* QyTextureManagerBase::ms_pInstance = nullptr;
std::uint32_t QyTextureManagerBase::ms_auiSamplerStates[SAMPLER_STAGES] = {};

void QyTextureManagerBase::ResetSamplerStates() {
  for (std::uint32_t& state : ms_auiSamplerStates) state = SAMPLER_STATE_DEFAULT;
}

QyTextureManagerBase::QyTextureManagerBase() {
  SetPriority(QY_TEXTURE_MANAGER_PRIORITY);
  if (!ms_pInstance) ms_pInstance = this;
}

QyTextureManagerBase::~QyTextureManagerBase() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyClassDesc* QyTextureManagerBase::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyTextureManagerBase::RegisterClass() {
  StaticClassDesc()->RegisterByName("QyTextureManagerBase", QyManagerBase::StaticClassDesc(), 236, 160);
}

int QyTextureManagerBase::Init() {
  SetName("QyTextureManager");
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QyResTexture::StaticClassDesc());
  classes.Add(QyResTextureHeader::StaticClassDesc());
  classes.Add(QyDefTextureNode::StaticClassDesc());
  return 1;
}
