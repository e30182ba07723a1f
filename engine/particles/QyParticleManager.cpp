#include "engine/particles/QyParticleManager.h"

#include "engine/core/QyClassDesc.h"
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
  if (!ms_pInstance) ms_pInstance = this;
}

QyParticleManager::~QyParticleManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QY_DEFINE_MANAGER_CLASS(QyParticleManager, QyManagerBase, "QPAM", 216)

int QyParticleManager::Init() {
  SetName("QyParticleManager");
  SetClassIdentity(QyParticleManager::StaticClassDesc()->GetClassId());
  // Too late to change the order; kept as the manager sets it.
  SetPriority(QY_PARTICLE_MANAGER_INIT_PRIORITY);
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QyDefParticleSystemNode::StaticClassDesc());
  classes.Add(QySgParticleSystemNode::StaticClassDesc());
  classes.Add(QyDefParticleEmitterNode::StaticClassDesc());
  classes.Add(QySgParticleEmitterNode::StaticClassDesc());
  classes.Add(QyDefParticleEmitterRingNode::StaticClassDesc());
  classes.Add(QySgParticleEmitterRingNode::StaticClassDesc());
  classes.Add(QyDefParticleEmitterExtendedNode::StaticClassDesc());
  classes.Add(QySgParticleEmitterExtendedNode::StaticClassDesc());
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
  classes.Add(QyDefStaticParticleNode::StaticClassDesc());
  classes.Add(QySgStaticParticleNode::StaticClassDesc());
  return 1;
}

int QyParticleManager::ResetAll() {
  return QyManagerBase::ResetAll();
}
