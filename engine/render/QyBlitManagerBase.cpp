/*
 * Owns the two blit materials from Init to Shutdown, registers the first manager made as the
 * shared instance, and builds the ping-pong softening from the derived class's DrawWithMaterial.
 */
#include "engine/render/QyBlitManagerBase.h"

#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefRenderTargetTextureNode.h"
#include "engine/draw/QyMaterialManagerBase.h"

QyBlitManagerBase* QyBlitManagerBase::ms_pInstance = nullptr;

QyBlitManagerBase::QyBlitManagerBase() {
  if (!ms_pInstance) ms_pInstance = this;
}

QyBlitManagerBase::~QyBlitManagerBase() {
  // Only the registered manager clears the pointer; destroying a second one leaves the first in
  // place.
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

int QyBlitManagerBase::Init() {
  SetName("QyBlitManager");
  QyMaterialManagerBase* materials = QyMaterialManagerBase::Find();
  for (QyNodePtr* material : {&m_pBlitMaterial, &m_pCopyMaterial}) {
    // A repeated Init keeps the materials it already has.
    if (*material) continue;
    *material = materials ? materials->CreateMaterial() : QyNodePtr(new QyDefMaterialNode);
  }
  return 1;
}

void QyBlitManagerBase::Shutdown() {
  for (QyNodePtr* material : {&m_pBlitMaterial, &m_pCopyMaterial}) {
    if (auto* node = static_cast<QyDefMaterialNode*>(material->Get())) {
      // Detached while the handle still holds the node; the release follows.
      node->ClearStages();
      node->Detach();
    }
    material->Release();
  }
  QyManagerBase::Shutdown();
}

QyDefMaterialNode* QyBlitManagerBase::GetBlitMaterial() const {
  return static_cast<QyDefMaterialNode*>(m_pBlitMaterial.Get());
}

QyDefMaterialNode* QyBlitManagerBase::GetCopyMaterial() const {
  return static_cast<QyDefMaterialNode*>(m_pCopyMaterial.Get());
}

void QyBlitManagerBase::PingPongPasses(QyNodeBase* a, QyNodeBase* b, std::uint32_t passes) {
  auto* first = dynamic_cast<QyDefRenderTargetTextureNode*>(a);
  auto* second = dynamic_cast<QyDefRenderTargetTextureNode*>(b);
  if (!first || !second) return;
  for (std::uint32_t pass = 0; pass < passes; ++pass) {
    DrawWithMaterial(first, second, COPY_BLEND_ROW, PING_COLOUR, second->GetTexelOffset(), 1000.0f, 1000.0f,
                     false);
    // The second draw reads what the first just wrote, so the order matters. Alpha 0x20 is 32/255,
    // about 1/8: each pass leaves A with roughly 7/8 of itself and 1/8 of the shifted copy.
    DrawWithMaterial(second, first, ALPHA_BLEND_ROW, PONG_COLOUR, first->GetTexelOffset(), 1000.0f, 1000.0f,
                     false);
  }
}
