/*
 * Registers the particle subsystem's classes, attributes and editor menu, and sorts the affectors
 * that belong to no particle system into four global lists. Init fills the class list, and
 * ResetAll rebuilds the global lists from the runtime node list each time it runs. PreShutdown
 * empties those lists; Shutdown then removes the remaining nodes and frees the lists. In ResetAll,
 * Shutdown and DebugRenderNodes the base manager's step comes last, while in PreShutdown it comes
 * first. Other code reaches the manager through a static pointer that the constructor and
 * destructor maintain.
 */
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"

#include <cstring>
#include <initializer_list>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/core/QySgNode.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/particles/QyDef2DParticleNode.h"
#include "engine/particles/QyDef2DTracerParticleNode.h"
#include "engine/particles/QyDefBasicParticleNode.h"
#include "engine/particles/QyDefBasicSingleMatParticleNode.h"
#include "engine/particles/QyDefDeathTriggerParticleNode.h"
#include "engine/particles/QyDefLitParticleNode.h"
#include "engine/particles/QyDefOrientatedParticleNode.h"
#include "engine/particles/QyDefParticleAntiCollisionBase.h"
#include "engine/particles/QyDefParticleAntiCollisionSphere.h"
#include "engine/particles/QyDefParticleAttributeVolumeBase.h"
#include "engine/particles/QyDefParticleAttributeVolumeBox.h"
#include "engine/particles/QyDefParticleAttributeVolumeSphere.h"
#include "engine/particles/QyDefParticleCollBase.h"
#include "engine/particles/QyDefParticleCollCylinderNode.h"
#include "engine/particles/QyDefParticleCollDiskNode.h"
#include "engine/particles/QyDefParticleCollPlaneNode.h"
#include "engine/particles/QyDefParticleCollPlaneQuadNode.h"
#include "engine/particles/QyDefParticleCollSphereNode.h"
#include "engine/particles/QyDefParticleCollWorldPhysicsObjectsNode.h"
#include "engine/particles/QyDefParticleEmitterExtendedNode.h"
#include "engine/particles/QyDefParticleEmitterNode.h"
#include "engine/particles/QyDefParticleEmitterRingNode.h"
#include "engine/particles/QyDefParticleForceBase.h"
#include "engine/particles/QyDefParticleForceBidirectionalNode.h"
#include "engine/particles/QyDefParticleForceConeNode.h"
#include "engine/particles/QyDefParticleForceDirectionalNode.h"
#include "engine/particles/QyDefParticleForceFunnelNode.h"
#include "engine/particles/QyDefParticleForcePointNode.h"
#include "engine/particles/QyDefParticleForceTwistNode.h"
#include "engine/particles/QyDefParticleNodeBase.h"
#include "engine/particles/QyDefParticleSystemNode.h"
#include "engine/particles/QyDefRain.h"
#include "engine/particles/QyDefRefractionParticleNode.h"
#include "engine/particles/QyDefRipples.h"
#include "engine/particles/QyDefStaticParticleNode.h"
#include "engine/particles/QyDefTracerParticleNode.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QySg2DParticleNode.h"
#include "engine/particles/QySg2DTracerParticleNode.h"
#include "engine/particles/QySgBasicParticleNode.h"
#include "engine/particles/QySgBasicSingleMatParticleNode.h"
#include "engine/particles/QySgDeathTriggerParticleNode.h"
#include "engine/particles/QySgLitParticleNode.h"
#include "engine/particles/QySgOrientatedParticleNode.h"
#include "engine/particles/QySgParticleAntiCollisionBase.h"
#include "engine/particles/QySgParticleAntiCollisionSphere.h"
#include "engine/particles/QySgParticleAttributeVolumeBase.h"
#include "engine/particles/QySgParticleAttributeVolumeBox.h"
#include "engine/particles/QySgParticleAttributeVolumeSphere.h"
#include "engine/particles/QySgParticleCollBase.h"
#include "engine/particles/QySgParticleCollCylinderNode.h"
#include "engine/particles/QySgParticleCollDiskNode.h"
#include "engine/particles/QySgParticleCollPlaneNode.h"
#include "engine/particles/QySgParticleCollPlaneQuadNode.h"
#include "engine/particles/QySgParticleCollSphereNode.h"
#include "engine/particles/QySgParticleCollWorldPhysicsObjectsNode.h"
#include "engine/particles/QySgParticleEmitterExtendedNode.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgParticleEmitterRingNode.h"
#include "engine/particles/QySgParticleForceBase.h"
#include "engine/particles/QySgParticleForceBidirectionalNode.h"
#include "engine/particles/QySgParticleForceConeNode.h"
#include "engine/particles/QySgParticleForceDirectionalNode.h"
#include "engine/particles/QySgParticleForceFunnelNode.h"
#include "engine/particles/QySgParticleForcePointNode.h"
#include "engine/particles/QySgParticleForceTwistNode.h"
#include "engine/particles/QySgParticleNodeBase.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/particles/QySgRain.h"
#include "engine/particles/QySgRefractionParticleNode.h"
#include "engine/particles/QySgRipples.h"
#include "engine/particles/QySgStaticParticleNode.h"
#include "engine/particles/QySgTracerParticleNode.h"

QyParticleManager* QyParticleManager::ms_pInstance = nullptr;

QyParticleManager::QyParticleManager() {
  // A later object, such as one made by CreateNew, leaves the pointer alone, so Find keeps
  // answering the first manager.
  if (!ms_pInstance) ms_pInstance = this;
}

QyParticleManager::~QyParticleManager() {
  // Only the registered object clears the pointer; destroying a second manager must not make Find
  // answer null while the first still lives. Once it is cleared, the next manager constructed
  // takes the place.
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QY_DEFINE_MANAGER_CLASS(QyParticleManager, QyManagerBase, "QPAM", 216)

int QyParticleManager::Init() {
  SetName("QyParticleManager");
  SetClassIdentity(QyParticleManager::StaticClassDesc()->GetClassId());
  // Too late to change the order; kept as the manager sets it.
  SetPriority(QY_PARTICLE_MANAGER_INIT_PRIORITY);
  // Held by reference, so the additions go into the manager's own list. They come in 36 pairs, the
  // definition class first and its runtime class second, which makes 72 entries.
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QyDefParticleSystemNode::StaticClassDesc());
  classes.Add(QySgParticleSystemNode::StaticClassDesc());
  classes.Add(QyDefParticleEmitterNode::StaticClassDesc());
  classes.Add(QySgParticleEmitterNode::StaticClassDesc());
  classes.Add(QyDefParticleEmitterRingNode::StaticClassDesc());
  classes.Add(QySgParticleEmitterRingNode::StaticClassDesc());
  classes.Add(QyDefParticleEmitterExtendedNode::StaticClassDesc());
  classes.Add(QySgParticleEmitterExtendedNode::StaticClassDesc());
  // Each affector family (collisions, forces, attribute volumes, anti-collisions) starts with its
  // base pair. ResetAll tests nodes against these runtime base classes, so a new shape must be a
  // kind of its family's base to reach a global list.
  classes.Add(QyDefParticleCollBase::StaticClassDesc());
  classes.Add(QySgParticleCollBase::StaticClassDesc());
  classes.Add(QyDefParticleCollSphereNode::StaticClassDesc());
  classes.Add(QySgParticleCollSphereNode::StaticClassDesc());
  classes.Add(QyDefParticleCollPlaneNode::StaticClassDesc());
  classes.Add(QySgParticleCollPlaneNode::StaticClassDesc());
  classes.Add(QyDefParticleCollPlaneQuadNode::StaticClassDesc());
  classes.Add(QySgParticleCollPlaneQuadNode::StaticClassDesc());
  classes.Add(QyDefParticleCollCylinderNode::StaticClassDesc());
  classes.Add(QySgParticleCollCylinderNode::StaticClassDesc());
  classes.Add(QyDefParticleCollDiskNode::StaticClassDesc());
  classes.Add(QySgParticleCollDiskNode::StaticClassDesc());
  classes.Add(QyDefParticleCollWorldPhysicsObjectsNode::StaticClassDesc());
  classes.Add(QySgParticleCollWorldPhysicsObjectsNode::StaticClassDesc());
  classes.Add(QyDefParticleForceBase::StaticClassDesc());
  classes.Add(QySgParticleForceBase::StaticClassDesc());
  classes.Add(QyDefParticleForcePointNode::StaticClassDesc());
  classes.Add(QySgParticleForcePointNode::StaticClassDesc());
  classes.Add(QyDefParticleForceDirectionalNode::StaticClassDesc());
  classes.Add(QySgParticleForceDirectionalNode::StaticClassDesc());
  classes.Add(QyDefParticleForceTwistNode::StaticClassDesc());
  classes.Add(QySgParticleForceTwistNode::StaticClassDesc());
  classes.Add(QyDefParticleForceConeNode::StaticClassDesc());
  classes.Add(QySgParticleForceConeNode::StaticClassDesc());
  classes.Add(QyDefParticleForceBidirectionalNode::StaticClassDesc());
  classes.Add(QySgParticleForceBidirectionalNode::StaticClassDesc());
  classes.Add(QyDefParticleForceFunnelNode::StaticClassDesc());
  classes.Add(QySgParticleForceFunnelNode::StaticClassDesc());
  classes.Add(QyDefParticleAttributeVolumeBase::StaticClassDesc());
  classes.Add(QySgParticleAttributeVolumeBase::StaticClassDesc());
  classes.Add(QyDefParticleAttributeVolumeSphere::StaticClassDesc());
  classes.Add(QySgParticleAttributeVolumeSphere::StaticClassDesc());
  classes.Add(QyDefParticleAttributeVolumeBox::StaticClassDesc());
  classes.Add(QySgParticleAttributeVolumeBox::StaticClassDesc());
  classes.Add(QyDefParticleAntiCollisionBase::StaticClassDesc());
  classes.Add(QySgParticleAntiCollisionBase::StaticClassDesc());
  classes.Add(QyDefParticleAntiCollisionSphere::StaticClassDesc());
  classes.Add(QySgParticleAntiCollisionSphere::StaticClassDesc());
  classes.Add(QyDefParticleNodeBase::StaticClassDesc());
  classes.Add(QySgParticleNodeBase::StaticClassDesc());
  classes.Add(QyDefRain::StaticClassDesc());
  classes.Add(QySgRain::StaticClassDesc());
  classes.Add(QyDefRipples::StaticClassDesc());
  classes.Add(QySgRipples::StaticClassDesc());
  classes.Add(QyDefDeathTriggerParticleNode::StaticClassDesc());
  classes.Add(QySgDeathTriggerParticleNode::StaticClassDesc());
  classes.Add(QyDefBasicSingleMatParticleNode::StaticClassDesc());
  classes.Add(QySgBasicSingleMatParticleNode::StaticClassDesc());
  classes.Add(QyDef2DTracerParticleNode::StaticClassDesc());
  classes.Add(QySg2DTracerParticleNode::StaticClassDesc());
  classes.Add(QyDefRefractionParticleNode::StaticClassDesc());
  classes.Add(QySgRefractionParticleNode::StaticClassDesc());
  classes.Add(QyDef2DParticleNode::StaticClassDesc());
  classes.Add(QySg2DParticleNode::StaticClassDesc());
  classes.Add(QyDefOrientatedParticleNode::StaticClassDesc());
  classes.Add(QySgOrientatedParticleNode::StaticClassDesc());
  classes.Add(QyDefTracerParticleNode::StaticClassDesc());
  classes.Add(QySgTracerParticleNode::StaticClassDesc());
  classes.Add(QyDefLitParticleNode::StaticClassDesc());
  classes.Add(QySgLitParticleNode::StaticClassDesc());
  classes.Add(QyDefBasicParticleNode::StaticClassDesc());
  classes.Add(QySgBasicParticleNode::StaticClassDesc());
  // The unit test counts back 72 entries from the end of the list and expects this pair at offsets
  // 70 and 71. Adding a pair, or moving the first or last one, means changing the test too.
  classes.Add(QyDefStaticParticleNode::StaticClassDesc());
  classes.Add(QySgStaticParticleNode::StaticClassDesc());
  return 1;
}

namespace {

// One leaf of the menus: a label and the class tag of the definition it makes.
struct MenuLeaf {
  const char* label;
  // Kept as text here; AddLeaves turns it into the number that the menu entry carries.
  const char* tag;
};

// The parent is dereferenced unchecked, so it must be the entry that AddItem has just returned.
// Leaves are added in the order written, and that order is their index in the submenu.
void AddLeaves(QyEditorMenuItem* parent, std::initializer_list<MenuLeaf> leaves) {
  for (const MenuLeaf& leaf : leaves) {
    // The converted tag has to equal what QyMakeTag gives for the same text, because the direct
    // entries use that and the test compares leaves against it: the third force leaf must carry
    // QyMakeTag("QPFB").
    parent->AddItem(QyEditorMenuItemDesc{leaf.label, true, 1, 1, QyParticleTag(leaf.tag), nullptr});
  }
}

}  // namespace

// Either argument may be null and its part is then skipped; the icons are set in both cases, since
// they go to the class descriptor.
void QyParticleManager::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_SYSTEM_ICON, QY_PARTICLE_SYSTEM_ICON);
  if (attributes) {
    // The attribute is given the address of this object's member rather than its present value.
    // The test checks both the type codes and the order of the two attributes, so a new one
    // belongs after them.
    attributes->AddValue("GlobalSpawnRateMultiplier", 0x10006, &GlobalSpawnRateMultiplier);
    attributes->AddValue("m_uiDisableParticles", 0x10004, &m_uiDisableParticles);
  }
  // Leaving here loses nothing but the menu, as icons and attributes are already registered.
  if (!menu) return;
  menu->SetTitle("ParticleEngine Menu");
  menu->AddItem(QyEditorMenuItemDesc{"Add Particle System", true, 1, 1, QyMakeTag("QPSD"), nullptr});
  // AddItem returns the new entry, which becomes the parent of the leaves. A submenu heading is
  // described by its label alone, without a class tag, because it makes no node itself.
  AddLeaves(menu->AddItem(QyEditorMenuItemDesc{"Add Force"}), {{"Add Point Force", "QPFP"},
                                                               {"Add Directional Force", "QPFL"},
                                                               {"Add Bi-directional Force", "QPFB"},
                                                               {"Add Twist Force", "QPFT"},
                                                               {"Add Cone Force", "QPFC"},
                                                               {"Add Funnel Force", "QPFF"}});
  AddLeaves(menu->AddItem(QyEditorMenuItemDesc{"Add Collision"}), {{"Add Collision Sphere", "QPCS"},
                                                                   {"Add Collision Plane", "QPCP"},
                                                                   {"Add Collision Disk", "QPCK"},
                                                                   {"Add Collision Quad", "QPCQ"},
                                                                   {"Add Collision Cylinder", "QPCC"},
                                                                   {"Add Collision World Physics", "QPCW"}});
  // A direct entry like the particle system's, with its tag in the description. It is the fourth
  // of five top-level entries, and the test finds it at index 3.
  menu->AddItem(QyEditorMenuItemDesc{"Add Anti Collision Sphere", true, 1, 1, QyMakeTag("QPNS"), nullptr});
  AddLeaves(menu->AddItem(QyEditorMenuItemDesc{"Misc"}),
            {{"Add Optimised Rain", "QPRR"}, {"Add Optimised Ripples", "QPRP"}});
}

// Leaves the lists empty but still usable, which ResetAll needs because it appends to them
// straight afterwards. Shutdown uses Destroy instead, when the lists are no longer wanted.
void QyParticleManager::EmptyGlobalLists() {
  m_GlobalForces.ReleaseAll();
  m_GlobalCollisions.ReleaseAll();
  m_GlobalAntiCollisions.ReleaseAll();
  m_GlobalAttributeVolumes.ReleaseAll();
}

int QyParticleManager::ResetAll() {
  // Emptying first is what makes the reset repeatable: with two ownerless forces in the runtime
  // list, a second call again ends with 2 entries instead of 4.
  EmptyGlobalLists();
  // The loop header has no step; the advance is the last statement of the body, where the node is
  // still held.
  for (QySgNode* node = GetFirstSgNode(); node;) {
    // Holds a reference for the whole pass, so the node stays valid through the tests and until
    // its successor has been read.
    const QyNodePtr held(node);
    const QyClassDesc* desc = node->GetClassDesc();
    // The kind test must come before the cast, since static_cast checks nothing at run time. The
    // owner test sits inside the branch on purpose: an owned force ends its pass here and is not
    // tried as another kind.
    if (QyClassDesc::IsKindOf(desc, QySgParticleForceBase::StaticClassDesc())) {
      // An affector with an owner system stays out, so the global list holds only those that stand
      // alone. Appending during a walk from the head keeps the runtime list's order.
      if (!static_cast<QySgParticleForceBase*>(node)->GetOwnerSystem()) m_GlobalForces.Add(node);
    } else if (QyClassDesc::IsKindOf(desc, QySgParticleCollBase::StaticClassDesc())) {
      if (!static_cast<QySgParticleCollBase*>(node)->GetOwnerSystem()) m_GlobalCollisions.Add(node);
    } else if (QyClassDesc::IsKindOf(desc, QySgParticleAntiCollisionBase::StaticClassDesc())) {
      if (!static_cast<QySgParticleAntiCollisionBase*>(node)->GetOwnerSystem())
        m_GlobalAntiCollisions.Add(node);
    } else if (QyClassDesc::IsKindOf(desc, QySgParticleAttributeVolumeBase::StaticClassDesc())) {
      if (!static_cast<QySgParticleAttributeVolumeBase*>(node)->GetOwnerSystem()) {
        m_GlobalAttributeVolumes.Add(node);
      }
    }
    // Must stay inside the scope of the held reference, because it reads the current node once
    // more.
    node = node->GetNextNode();
  }
  // Runs last, so the four lists are already complete when the base class resets the nodes.
  return QyManagerBase::ResetAll();
}

void QyParticleManager::PreShutdown() {
  // The base step runs while the global lists are still filled; their references are let go only
  // afterwards.
  QyManagerBase::PreShutdown();
  EmptyGlobalLists();
}

void QyParticleManager::Shutdown() {
  // The nodes' trees are not destroyed here: each list lets its reference go.
  while (QySgNode* node = GetFirstSgNode()) {
    // The head is fetched anew on each turn, so no next pointer is read from a node that has
    // already been removed.
    RemoveSgNode(node);
    // If the removal left the same node at the head, the loop would never end, so it stops. Only
    // the addresses are compared; the node may be gone by now and must not be dereferenced.
    if (GetFirstSgNode() == node) break;
  }
  // Definitions go after the runtime nodes, with the same guard against a head that does not
  // change.
  while (QyDefNode* node = GetFirstDefNode()) {
    RemoveDefNode(node);
    if (GetFirstDefNode() == node) break;
  }
  // Does not depend on PreShutdown having run: Destroy empties a list as well as freeing it.
  m_GlobalForces.Destroy();
  m_GlobalCollisions.Destroy();
  m_GlobalAntiCollisions.Destroy();
  m_GlobalAttributeVolumes.Destroy();
  QyManagerBase::Shutdown();
}

void QyParticleManager::DebugRenderNodes() {
  QyROSManager* overlay = QyROSManager::Find();
  // Without an overlay, or with the flag off, only the duplicate listing is skipped; the base
  // class call below still runs.
  if (overlay && (GetBaseFlags() & QY_BASEFLAG_ACTIVEDEBUGRENDER)) {
    float y = 0.0f;
    for (QySgNode* node = GetFirstSgNode(); node; node = node->GetNextNode()) {
      // The label name is never null, which strcmp requires. Nodes without a name all become
      // "NoName" and so count as duplicates of one another.
      const char* name = QyParticleLabelName(node);
      // Starts again from the head, so each pair is found from both sides. Two nodes of one name
      // give 2 lines, at y 0 and 16; three give 3 x 2 = 6 lines, the last at y 80. The cost grows
      // with the square of the node count.
      for (QySgNode* other = GetFirstSgNode(); other; other = other->GetNextNode()) {
        // Without the identity test every node would match itself and be listed even when its name
        // is unique.
        if (other == node || std::strcmp(name, QyParticleLabelName(other)) != 0) continue;
        overlay->DrawText2D(0x80800000u, QyVector3(32.0f, y, 0.0f), 0, name, -1);
        // Advances only when a line is drawn, so the list has no gaps, and y carries on from one
        // name to the next.
        y += 16.0f;
      }
    }
  }
  QyManagerBase::DebugRenderNodes();
}
