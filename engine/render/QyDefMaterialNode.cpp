#include "engine/render/QyDefMaterialNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyMaterialManager.h"
#include "engine/render/QyTextureManagerBase.h"

QyDefMaterialNode::QyDefMaterialNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefMaterialNode, QyDefNode, "QMDN", 400, QyMaterialManager::Find())

int QyDefMaterialNode::SetRenderStates(const QyDeferredSection& /*section*/) {
  if (QyMaterialManagerBase* manager = QyMaterialManagerBase::Find()) {
    // The word's device states are the material system's; the word is
    // cached here so an unchanged one is never sent again.
    if (manager->GetCachedStateWord() != m_uiRenderState) manager->SetCachedStateWord(m_uiRenderState);
  }
  if (QyTextureManagerBase* textures = QyTextureManagerBase::Find()) {
    for (std::uint32_t stage = 0; stage < TEXTURE_STAGES; ++stage)
      textures->BindStage(stage, m_aTextures[stage].Get());
  }
  return 1;
}
