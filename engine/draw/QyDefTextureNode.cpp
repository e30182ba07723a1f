/*
 * Joins a texture definition to the resource that holds its device side. Pixel calls are forwarded
 * and report false without a resource, while Bind also updates the texture manager and the window
 * being drawn.
 */
#include "engine/draw/QyDefTextureNode.h"

#include "engine/common/QyKindCast.h"
#include "engine/core/QyClassDesc.h"
#include "engine/draw/QyFrameWindows.h"
#include "engine/draw/QyResTexture.h"
#include "engine/draw/QyTextureManager.h"

QyDefTextureNode::QyDefTextureNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefTextureNode, QyDefNode, "QMDT", 188, QyTextureManager::Find())

bool QyDefTextureNode::UploadPixels(const std::uint8_t* data, std::size_t bytes, std::uint32_t index) {
  auto* resource = QyKindCast<QyResTexture>(GetResource());
  return resource ? resource->UploadPixels(data, bytes, index) : false;
}

bool QyDefTextureNode::ReloadPixels() {
  auto* resource = QyKindCast<QyResTexture>(GetResource());
  return resource ? resource->ReloadPixels() : false;
}

void QyDefTextureNode::Bind(const QyDeferredSection* section, std::uint32_t stage) {
  auto* resource = QyKindCast<QyResTexture>(GetResource());
  // Leaving here keeps the definition last recorded for the stage.
  if (!resource) return;
  resource->ApplyStage(section, stage);
  if (QyTextureManagerBase* textures = QyTextureManagerBase::Find())
    textures->SetBoundDefinition(stage, this);
  constexpr std::uint32_t kBloomSource = 1u << 12;
  // Bit 12 (0x1000) of the resource's sampler word selects the bloom mark; without it the window's
  // mark is left as it is.
  if ((resource->m_uiSamplerWord & kBloomSource) == 0) return;
  if (QyFrameWindows* windows = QyFrameWindows::Find()) windows->SetDrawnWindowBloomMark(1);
}
