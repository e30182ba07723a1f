/*
 * Passes pixel uploads and reloads on to the definition's texture resource.
 */
#include "engine/render/QyDefTextureNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyResTexture.h"
#include "engine/render/QyTextureManager.h"

QyDefTextureNode::QyDefTextureNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefTextureNode, QyDefNode, "QMDT", 188, QyTextureManager::Find())

bool QyDefTextureNode::UploadPixels(const std::uint8_t* data, std::size_t bytes, std::uint32_t index) {
  // The cast gives null both without a resource and with one of another type; the caller then gets
  // false, just as when the resource itself reports failure.
  auto* resource = dynamic_cast<QyResTexture*>(GetResource());
  return resource ? resource->UploadPixels(data, bytes, index) : false;
}

bool QyDefTextureNode::ReloadPixels() {
  auto* resource = dynamic_cast<QyResTexture*>(GetResource());
  return resource ? resource->ReloadPixels() : false;
}
