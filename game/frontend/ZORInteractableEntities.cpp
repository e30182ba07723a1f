/*
 * Reads names and sets flag bits on the entities of a model, and walks its node tree to reach
 * them.
 */
#include "game/frontend/ZORInteractableEntities.h"

#include "engine/core/QyDefNode.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QySgEntityNode.h"

const char* ZORInteractableEntities::NameOf(const QySgEntityNode& entity) {
  if (const QyDefEntityNode* definition = entity.GetEntityDefinition(); definition && definition->GetName())
    return definition->GetName();
  return entity.GetName();
}

void ZORInteractableEntities::SetPickable(QySgEntityNode& entity, bool pickable) {
  auto* body = dynamic_cast<QySgRigidBodyNode*>(entity.GetCollisionBody());
  if (!body) return;
  const std::uint32_t flags = body->GetBodyFlags();
  // The other flags are kept: 0x20000 becomes 0xa0000 when the bit is set and 0x20000 again when
  // it is cleared.
  body->SetBodyFlags(pickable ? flags | kPickBit : flags & ~kPickBit);
}

void ZORInteractableEntities::SetEnabled(QySgEntityNode& entity, bool enabled) {
  const std::uint32_t flags = entity.GetBaseFlags();
  entity.SetBaseFlags(enabled ? flags | 1u : flags & ~1u);
}

void ZORInteractableEntities::ForEach(QySgNode* root, bool direct,
                                      const std::function<void(QySgEntityNode&)>& visit) {
  if (!root) return;
  // Parents come before their children, root itself is not visited, and the walk descends through
  // nodes that are not entities. The sibling link is read after the visit, so visit must not
  // detach the child.
  for (QySgNode* child = root->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (auto* entity = dynamic_cast<QySgEntityNode*>(child)) visit(*entity);
    if (!direct) ForEach(child, false, visit);
  }
}
