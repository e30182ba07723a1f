/*
 * Adds a spawn name, start rotation bounds and angular velocity bounds to the basic particle
 * definition. Loading first makes every check that can refuse the block, then copies the values,
 * so a refusal leaves this class's members untouched. The two start bounds are registered both as
 * whole groups and as single components that share the same storage.
 */
#include "engine/particles/QyDefOrientatedParticleNode.h"

#include <optional>
#include <string_view>

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyChunkHeaderBase.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgOrientatedParticleNode.h"

QyDefOrientatedParticleNode::QyDefOrientatedParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefOrientatedParticleNode, QyDefBasicParticleNode, "QPPO", 728, QyParticleManager::Find())

namespace {

// A group of four floats with its members named by the suffixes X, Y, Z, A.
void AddGroup(QyAttributeList* attributes, const char* group, const char* const members[4], QyVector4& v) {
  // The group entry and the four member entries point into the same vector, so a change through
  // either is seen by both. The member with suffix A is stored in `w`.
  attributes->AddValue(group, 0x2000F, &v);
  attributes->AddValue(members[0], 0x10006, &v.x);
  attributes->AddValue(members[1], 0x10006, &v.y);
  attributes->AddValue(members[2], 0x10006, &v.z);
  attributes->AddValue(members[3], 0x10006, &v.w);
}

// The caller must have checked the block size, since the reads are dereferenced unchecked. Four
// floats take 16 bytes: the furthest call starts at 672 and ends at 688, inside the 728 required.
QyVector4 ReadVector4(const QyByteReader& bytes, std::uint32_t offset) {
  return QyVector4(*bytes.ReadF32LE(offset), *bytes.ReadF32LE(offset + 4), *bytes.ReadF32LE(offset + 8),
                   *bytes.ReadF32LE(offset + 12));
}

}  // namespace

void QyDefOrientatedParticleNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
  if (!attributes) return;
  attributes->AddValue("SpawnDefUid", 10, &m_strSpawnDefUid);
  static const char* const kMin[4] = {"StartOriAxisAngMinX", "StartOriAxisAngMinY", "StartOriAxisAngMinZ",
                                      "StartOriAxisAngMinA"};
  static const char* const kMax[4] = {"StartOriAxisAngMaxX", "StartOriAxisAngMaxY", "StartOriAxisAngMaxZ",
                                      "StartOriAxisAngMaxA"};
  AddGroup(attributes, "m_startOriAxisAngMin", kMin, m_startOriAxisAngMin);
  AddGroup(attributes, "m_startOriAxisAngMax", kMax, m_startOriAxisAngMax);
  attributes->AddValue("AngVelMin", 15, &m_vAngVelMin);
  attributes->AddValue("AngVelMax", 15, &m_vAngVelMax);
}

void QyDefOrientatedParticleNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                                 QySgNode* parent) {
  QyNodePtr made(new QySgOrientatedParticleNode);
  InitParticleTypeInstance(static_cast<QySgNode*>(made.Get()), uid, name, parent);
  out = made;
}

bool QyDefOrientatedParticleNode::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  if (bytes.Size() < STORED_ORIENTATED_SIZE) return false;
  // The spawn name is checked before anything changes.
  const std::optional<const char*> text = QyChunkHeaderBase::ReadStoredText(*this, STORED_SPAWN_DEF);
  // There are two levels of absence: an empty optional refuses the block, while an optional
  // holding a null pointer means that no name is stored.
  if (!text) return false;
  // A null pointer becomes an empty text here, because a `string_view` must not be built from
  // null.
  const std::string_view spawnName = *text ? *text : "";
  // This is the last step that can fail. It comes after the name check because it changes the
  // inherited members when it succeeds.
  if (!QyDefBasicParticleNode::LoadStoredFields()) return false;
  m_strSpawnDefUid = QyString(spawnName.data(), static_cast<std::uint32_t>(spawnName.size()));
  m_startOriAxisAngMin = ReadVector4(bytes, STORED_START_MIN);
  m_startOriAxisAngMax = ReadVector4(bytes, STORED_START_MAX);
  m_vAngVelMin = ReadVector4(bytes, STORED_ANG_VEL_MIN);
  m_vAngVelMax = ReadVector4(bytes, STORED_ANG_VEL_MAX);
  return true;
}
