/*
 * Registers the definition class of the TV effect, loads its material name from a stored block and
 * makes its scene nodes. The name is also exposed as an attribute, so it can be set without a
 * stored block. New nodes go through the shared template in QyPostEffect, which runs the base
 * class's InitInstance on them.
 */
#include "engine/effects/QyDefSfxTV.h"

#include <optional>

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyChunkHeaderBase.h"
#include "engine/core/QyClassDesc.h"
#include "engine/effects/QyPostEffect.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgSfxTV.h"

QyDefSfxTV::QyDefSfxTV() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefSfxTV, QyDefNode, "QXTV", 188, QySfxManager::Find())

void QyDefSfxTV::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons("Icons/QySfx.bmp", "Icons/QySfx.bmp");
  if (attributes) attributes->AddValue("UidTrackMat", 10, &m_strUidTrackMat);
}

bool QyDefSfxTV::LoadStoredFields() {
  if (GetStoredBytes().Size() < STORED_TV_SIZE) return false;
  // The name is assigned only after both this read and the base load succeed, so a failed load
  // keeps the old name. A present result may still hold a null pointer, which becomes an empty
  // name.
  const std::optional<const char*> text = QyChunkHeaderBase::ReadStoredText(*this, STORED_TRACK_MATERIAL);
  if (!text || !QyDefNode::LoadStoredFields()) return false;
  m_strUidTrackMat = *text ? *text : "";
  return true;
}

void QyDefSfxTV::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  QyPostEffect::CreateInstanceOf<QySgSfxTV>(*this, out, uid, name, parent);
}
