#include "engine/core/QyDefTransformNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QySceneLinks.h"
#include "engine/core/QySgTransformNode.h"

namespace {

// Attribute names of the 16 floats of a matrix, row by row.
constexpr const char* kMatrixNames[16] = {"xi", "xj", "xk", "xw", "yi",     "yj",     "yk",     "yw",
                                          "zi", "zj", "zk", "zw", "TransX", "TransY", "TransZ", "ww"};

}  // namespace

QyDefTransformNode::QyDefTransformNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefTransformNode* QyDefTransformNode::CreateNew() {
  return new QyDefTransformNode;
}

QyClassDesc* QyDefTransformNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefTransformNode::RegisterClass() {
  StaticClassDesc()->RegisterUnmanaged("QyDefTransformNode", QyDefNode::StaticClassDesc(),
                                       QyClassId{QyMakeTag('Q', 'D', 'T', 'N')}, 268, 184,
                                       new QyDefTransformNode);
}

void QyDefTransformNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  if (!attributes) return;
  auto value = [&](const char* name, std::uint32_t type, void* address) {
    QyAttributeList::Desc desc;
    desc.m_pcName = name;
    desc.m_uiType = type;
    desc.m_pValue = address;
    attributes->Add(desc);
  };
  value("m_LocalToWorld", 0x2000C, &m_LocalToWorld);
  for (int i = 0; i < 16; ++i) value(kMatrixNames[i], 0x10006, &m_LocalToWorld.m[i / 4][i % 4]);
  value("m_iAnimatorControlChannelIndex", 0x5, &m_iAnimatorControlChannelIndex);
  value("FaceCamera", 0x5, &m_uiFaceCamera);
}

bool QyDefTransformNode::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  if (bytes.Size() < STORED_TRANSFORM_SIZE) return false;
  if (!QyDefNode::LoadStoredFields()) return false;
  m_uiTransformWord = *bytes.ReadU32LE(STORED_TRANSFORM_WORD);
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
  if (!instance->GetAnimator()) {
    if (QyAnimatorLinks* animation = QyAnimatorLinks::Find()) {
      if (QyNodeBase* current = animation->GetCurrentAnimator()) instance->SetAnimator(current);
    }
  }
  instance->SetChannelIndex(channel);
  instance->SetFaceCamera(m_uiFaceCamera);
}
