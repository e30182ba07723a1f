#include "engine/effects/QySfxManager.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QyDefBloom.h"
#include "engine/effects/QyDefBloomFilter.h"
#include "engine/effects/QyDefFilter.h"
#include "engine/effects/QyDefFilterColour.h"
#include "engine/effects/QyDefFollowSplineNode.h"
#include "engine/effects/QyDefMotionBlur.h"
#include "engine/effects/QyDefSfxArcCylinderNode.h"
#include "engine/effects/QyDefSfxBranchedLightningNode.h"
#include "engine/effects/QyDefSfxHeatHaze.h"
#include "engine/effects/QyDefSfxLightningNode.h"
#include "engine/effects/QyDefSfxPlacer.h"
#include "engine/effects/QyDefSfxScreenFlash.h"
#include "engine/effects/QyDefSfxSplineLightningNode.h"
#include "engine/effects/QyDefSfxTV.h"
#include "engine/effects/QySgBloom.h"
#include "engine/effects/QySgBloomFilter.h"
#include "engine/effects/QySgFilter.h"
#include "engine/effects/QySgFollowSplineNode.h"
#include "engine/effects/QySgGammaCorrection.h"
#include "engine/effects/QySgJovCentrifuge.h"
#include "engine/effects/QySgMotionBlur.h"
#include "engine/effects/QySgSfxArcCylinderNode.h"
#include "engine/effects/QySgSfxBranchedLightningNode.h"
#include "engine/effects/QySgSfxHeatHaze.h"
#include "engine/effects/QySgSfxLightningNode.h"
#include "engine/effects/QySgSfxPlacer.h"
#include "engine/effects/QySgSfxScreenFlash.h"
#include "engine/effects/QySgSfxSplineLightningNode.h"
#include "engine/effects/QySgSfxTV.h"

QySfxManager* QySfxManager::ms_pInstance = nullptr;

QySfxManager::QySfxManager() {
  SetPriority(QY_SFX_MANAGER_PRIORITY);
  if (!ms_pInstance) ms_pInstance = this;
}

QySfxManager::~QySfxManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QY_DEFINE_MANAGER_CLASS(QySfxManager, QyManagerBase, "QMSX", 180)

int QySfxManager::Init() {
  SetName("QySfxManager");
  SetClassIdentity(QySfxManager::StaticClassDesc()->GetClassId());
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QySfxManager::StaticClassDesc());
  classes.Add(QyDefFilter::StaticClassDesc());
  classes.Add(QySgFilter::StaticClassDesc());
  classes.Add(QyDefFilterColour::StaticClassDesc());
  classes.Add(QySgGammaCorrection::StaticClassDesc());
  classes.Add(QyDefMotionBlur::StaticClassDesc());
  classes.Add(QySgMotionBlur::StaticClassDesc());
  classes.Add(QyDefSfxScreenFlash::StaticClassDesc());
  classes.Add(QySgSfxScreenFlash::StaticClassDesc());
  classes.Add(QyDefFollowSplineNode::StaticClassDesc());
  classes.Add(QySgFollowSplineNode::StaticClassDesc());
  classes.Add(QyDefSfxTV::StaticClassDesc());
  classes.Add(QySgSfxTV::StaticClassDesc());
  classes.Add(QyDefSfxHeatHaze::StaticClassDesc());
  classes.Add(QySgSfxHeatHaze::StaticClassDesc());
  classes.Add(QyDefBloomFilter::StaticClassDesc());
  classes.Add(QySgBloomFilter::StaticClassDesc());
  classes.Add(QyDefSfxLightningNode::StaticClassDesc());
  classes.Add(QySgSfxLightningNode::StaticClassDesc());
  classes.Add(QyDefSfxBranchedLightningNode::StaticClassDesc());
  classes.Add(QySgSfxBranchedLightningNode::StaticClassDesc());
  classes.Add(QyDefSfxSplineLightningNode::StaticClassDesc());
  classes.Add(QySgSfxSplineLightningNode::StaticClassDesc());
  classes.Add(QyDefSfxArcCylinderNode::StaticClassDesc());
  classes.Add(QySgSfxArcCylinderNode::StaticClassDesc());
  classes.Add(QySgJovCentrifuge::StaticClassDesc());
  classes.Add(QyDefBloom::StaticClassDesc());
  classes.Add(QySgBloom::StaticClassDesc());
  classes.Add(QyDefSfxPlacer::StaticClassDesc());
  classes.Add(QySgSfxPlacer::StaticClassDesc());
  return 1;
}
