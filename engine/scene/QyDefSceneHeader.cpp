/*
 * Turns a scene's stored chunk header into a scene definition in two steps: the loader copies the
 * fog floats into m_Fog, then the creation step builds the node and hands the fog on. Loading must
 * succeed first, because creation copies whatever m_Fog holds.
 */
#include "engine/scene/QyDefSceneHeader.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyNodeBase.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyDefSceneNode.h"
#include "engine/scene/QySceneGraphManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefSceneHeader, QyChunkHeaderBase, "QSDH", 120, QySceneGraphManager::Find())

bool QyDefSceneHeader::LoadStored(const QyNodeBase& block, std::uint32_t offset) {
  if (!QyChunkHeaderBase::LoadStored(block, offset)) return false;
  const QyByteReader bytes = block.GetStoredBytes();
  // The reads below dereference their results unchecked, so the whole record must be present: the
  // last float starts at 104 + 4 * 3 = 116 and ends at 120.
  if (!bytes.Has(offset, 120)) return false;
  m_Fog.m_fNear = *bytes.ReadF32LE(offset + 88);
  m_Fog.m_fFar = *bytes.ReadF32LE(offset + 92);
  m_Fog.m_fMin = *bytes.ReadF32LE(offset + 96);
  m_Fog.m_fMax = *bytes.ReadF32LE(offset + 100);
  for (int i = 0; i < 4; ++i) m_Fog.m_afColour[i] = *bytes.ReadF32LE(offset + 104 + 4 * i);
  return true;
}

void QyDefSceneHeader::CreateDefNode() {
  auto* definition = new QyDefSceneNode;
  AttachDefNode(definition);
  definition->GetFog() = m_Fog;
  if (QyLightManager* lights = QyLightManager::Find()) lights->ResetFrameState();
  if (QyCameraManager* cameras = QyCameraManager::Find()) cameras->DetachArea(nullptr);
}
