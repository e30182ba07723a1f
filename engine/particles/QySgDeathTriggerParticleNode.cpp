/*
 * Starts basic particles in the death-trigger pool and, for a position handed to `FireTriggers`,
 * places, triggers and updates up to five named scene nodes. Names are resolved lazily by
 * `GetTriggerNode`, which keeps what it finds in counted references and remembers failed lookups.
 * Post-create and reset drop both and resolve again, while release and detach only drop the
 * references.
 */
#include "engine/particles/QySgDeathTriggerParticleNode.h"

#include "engine/core/QyApp.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/particles/QyParticleContainerDeathTrigger.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QySgParticleEmitterNode.h"

QySgDeathTriggerParticleNode::QySgDeathTriggerParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgDeathTriggerParticleNode, QySgBasicParticleNode, "QPPg", 1936, QyParticleManager::Find())

void QySgDeathTriggerParticleNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
  if (!attributes) return;
  attributes->AddValue("PlaceTriggerNode", 0x404, &m_uiPlaceTriggerNode);
  attributes->AddValue("UpdateTriggerNode", 0x404, &m_uiUpdateTriggerNode);
  static const char* const kNames[TRIGGERS] = {"TriggerNode1", "TriggerNode2", "TriggerNode3", "TriggerNode4",
                                               "TriggerNode5"};
  for (int i = 0; i < TRIGGERS; ++i) attributes->AddValue(kNames[i], 10, &m_strTriggerNodes[i]);
}

QyNodePtr QySgDeathTriggerParticleNode::GetTriggerNode(int index) {
  if (index < 0 || index >= TRIGGERS) return QyNodePtr();
  QyNodePtr& slot = m_aTriggerNodes[index];
  // A held node is returned without comparing its name, so changing the name takes effect only
  // after the node is let go.
  if (!slot && !m_strTriggerNodes[index].IsEmpty()) {
    // A frame removes many particles: a name that finds nothing is not
    // looked up again among every runtime node until something could have
    // changed the answer.
    const char* name = m_strTriggerNodes[index].GetText();
    const std::uint32_t version = QyApp::GetSgNamingVersion();
    Miss& miss = m_aMisses[index];
    // The miss stands only while both the naming version and the text are unchanged; a new name is
    // looked up at once.
    if (miss.valid && miss.version == version && miss.name == name) return slot;
    QySgNode* found = nullptr;
    if (QyApp::FindSgNodeByName(name, &found) && found &&
        QyClassDesc::IsKindOf(found->GetClassDesc(), QySgTransformNode::StaticClassDesc())) {
      slot.Reset(found);
      miss.valid = false;
    } else {
      miss.valid = true;
      miss.version = version;
      miss.name = name;
    }
  }
  return slot;
}

void QySgDeathTriggerParticleNode::ResolveAll() {
  for (int i = 0; i < TRIGGERS; ++i) {
    // Both must be cleared first: a held node would be returned as it is, and a recorded miss
    // would suppress the lookup.
    m_aTriggerNodes[i].Release();
    m_aMisses[i].valid = false;
    (void)GetTriggerNode(i);
  }
}

int QySgDeathTriggerParticleNode::PostCreate() {
  QySgBasicParticleNode::PostCreate();
  ResolveAll();
  return 1;
}

int QySgDeathTriggerParticleNode::Reset() {
  ResolveAll();
  return QySgBasicParticleNode::Reset();
}

void QySgDeathTriggerParticleNode::OnRelease() {
  for (QyNodePtr& node : m_aTriggerNodes) node.Release();
  QySgBasicParticleNode::OnRelease();
}

int QySgDeathTriggerParticleNode::Detach() {
  for (QyNodePtr& node : m_aTriggerNodes) node.Release();
  return QySgBasicParticleNode::Detach();
}

void QySgDeathTriggerParticleNode::InitParticle(QySgParticleEmitterNode* emitter) {
  auto* record = static_cast<QySgBasicParticle*>(
      TakeRecord(emitter, QyParticleContainerDeathTrigger::GetDeathTriggerIndex()));
  if (!record) return;
  // The emitter places the particle, so this comes before the set-up, as for the basic type.
  emitter->InitVelocity(record);
  InitTriggerParticle(record);
}

void QySgDeathTriggerParticleNode::InitTriggerParticle(QySgBasicParticle* record) {
  InitBasicParticle(record);
}

void QySgDeathTriggerParticleNode::FireTriggers(const QyVector3& position) {
  for (int k = 0; k < TRIGGERS; ++k) {
    // A counted copy keeps the node alive through the calls below, even if triggering it makes
    // this object drop its own reference.
    const QyNodePtr node = GetTriggerNode(k);
    if (!node) continue;
    auto* transform = static_cast<QySgNode*>(node.Get());
    if (m_uiPlaceTriggerNode == 1) {
      if (QyMatrix44* world = transform->GetWorldMatrixForWrite()) {
        // Only the translation row is written, so the node keeps its rotation and scale. This
        // precedes `Trigger`, which therefore runs with the node already at the particle's
        // position.
        world->m[3][0] = position.x;
        world->m[3][1] = position.y;
        world->m[3][2] = position.z;
        world->m[3][3] = 1.0f;
      }
    }
    node->Trigger();
    if (m_uiUpdateTriggerNode != 0) node->Update();
  }
}
