#include "engine/draw/QyResTextureHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyTextureManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyResTextureHeader, QyChunkHeaderBase, "QMTH", 88, QyTextureManager::Find())

void QyResTextureHeader::CreateDefNode() {
  // The masks, the names and the texture manager's list come with the
  // common step; the resource image is bound by the package afterwards.
  AttachDefNode(new QyDefTextureNode);
}
