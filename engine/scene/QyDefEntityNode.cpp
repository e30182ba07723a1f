/*
 * Draws an entity through its attached resource and builds the instances placed in scenes. Both
 * drawing calls do nothing while GetEntityResource finds no resource of the entity kind.
 * CreateInstance runs the common and the transform instancing first, then overwrites low flag bits
 * and fog, so those two end up as this definition has them.
 */
#include "engine/scene/QyDefEntityNode.h"

#include "engine/common/QyKindCast.h"
#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityOwner.h"
#include "engine/scene/QyResEntityBase.h"
#include "engine/scene/QySgEntityNode.h"

QyDefEntityNode::QyDefEntityNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefEntityNode, QyDefRenderNode, "QMDE", 368, QyEntityOwner::Find())

void QyDefEntityNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_ENTITY_ICON, QY_ENTITY_ICON);
}

QyResEntityBase* QyDefEntityNode::GetEntityResource() const {
  return QyKindCast<QyResEntityBase>(GetResource());
}

void QyDefEntityNode::DebugRender() {
  if (QyResEntityBase* resource = GetEntityResource()) resource->DebugRender();
}

void QyDefEntityNode::Render() {
  if (QyResEntityBase* resource = GetEntityResource()) resource->Render();
}

void QyDefEntityNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  QyNodePtr made(new QySgEntityNode);
  auto* entity = static_cast<QySgEntityNode*>(made.Get());
  InitInstance(entity, uid, name, parent);
  InitInstanceTransform(entity, GetChannelIndex());
  // "FromFile" stays the instance's own: the node is made in memory, and
  // the bit would have its last reference free it.
  constexpr std::uint32_t taken =
      QY_ENTITY_INSTANCE_FLAG_BITS & ~static_cast<std::uint32_t>(QY_BASEFLAG_FROMFILE);
  // Bits outside `taken` stay the instance's own. With 0xFFF less 0x2, which is 0xFFD, the word
  // 0xFFFFF00A contributes just 0x008.
  entity->SetBaseFlags((entity->GetBaseFlags() & ~taken) | (m_uiInstanceFlags & taken));
  m_Fog.CopyInto(entity->GetRenderParams());
  out = made;
}
