/*
 * Loads a transform definition from its stored bytes and copies its matrix and face-camera setting
 * into new instances. Loading checks the size, then the base part, then fills the fields that
 * instance setup later reads.
 */
#include "engine/core/QyDefTransformNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QySceneLinks.h"
#include "engine/core/QySgTransformNode.h"

QyDefTransformNode::QyDefTransformNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_UNMANAGED_CLASS(QyDefTransformNode, QyDefNode, "QDTN", 268)

void QyDefTransformNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  if (!attributes) return;
  attributes->AddMatrix("m_LocalToWorld", &m_LocalToWorld);
  attributes->AddValue("m_iAnimatorControlChannelIndex", QY_DATATYPE_U32_B, &m_iAnimatorControlChannelIndex);
  attributes->AddValue("FaceCamera", QY_DATATYPE_U32_B, &m_uiFaceCamera);
}

bool QyDefTransformNode::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  // This one check covers every dereferenced read below: the last word starts at 264 and ends at
  // 268.
  if (bytes.Size() < STORED_TRANSFORM_SIZE) return false;
  if (!QyDefNode::LoadStoredFields()) return false;
  m_uiTransformWord = *bytes.ReadU32LE(STORED_TRANSFORM_WORD);
  // Row by row: i = 6 fills m[1][2] from offset 188 + 24 = 212.
  for (int i = 0; i < 16; ++i) m_LocalToWorld.m[i / 4][i % 4] = *bytes.ReadF32LE(STORED_MATRIX + 4 * i);
  m_iAnimatorControlChannelIndex = *bytes.ReadI32LE(STORED_CHANNEL);
  m_uiSecondWord = *bytes.ReadU32LE(STORED_SECOND_WORD);
  m_uiFaceCamera = *bytes.ReadU32LE(STORED_FACE_CAMERA);
  m_uiLastWord = *bytes.ReadU32LE(STORED_LAST_WORD);
  return true;
}

void QyDefTransformNode::InitInstanceTransform(QySgTransformNode* instance, std::int32_t channel) {
  if (!instance) return;
  *instance->GetLocalMatrixForWrite() = m_LocalToWorld;
  *instance->GetWorldMatrixForWrite() = m_LocalToWorld;
  instance->CommitTransform();
  instance->SyncWorldMatrix();
  // An animator the instance already has is kept.
  if (!instance->GetAnimator()) {
    if (QyAnimatorLinks* animation = QyAnimatorLinks::Find()) {
      if (QyNodeBase* current = animation->GetCurrentAnimator()) instance->SetAnimator(current);
    }
  }
  // The channel comes from the caller, not from this definition's own index.
  instance->SetChannelIndex(channel);
  instance->SetFaceCamera(m_uiFaceCamera);
}
