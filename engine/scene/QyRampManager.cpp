#include "engine/scene/QyRampManager.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyDefRamp.h"
#include "engine/scene/QyDefRampLinear.h"
#include "engine/scene/QyDefRampMultiPointBezier1D.h"
#include "engine/scene/QyDefRampMultiPointLinear.h"
#include "engine/scene/QyDefRampRandom.h"
#include "engine/scene/QyDefRampSinWave.h"
#include "engine/scene/QyDefSetAttr.h"
#include "engine/scene/QyRampMultiPointBezier2D.h"
#include "engine/scene/QySgRamp.h"
#include "engine/scene/QySgRampRandom.h"
#include "engine/scene/QySgSetAttr.h"

QyRampManager* QyRampManager::ms_pInstance = nullptr;

QyRampManager::QyRampManager() {
  if (!ms_pInstance) ms_pInstance = this;
}

QyRampManager::~QyRampManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QY_DEFINE_MANAGER_CLASS(QyRampManager, QyManagerBase, "QRRM", 160)

int QyRampManager::Init() {
  SetName("QyRampManager");
  SetClassIdentity(QyRampManager::StaticClassDesc()->GetClassId());
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QyDefRamp::StaticClassDesc());
  classes.Add(QySgRamp::StaticClassDesc());
  classes.Add(QyDefRampLinear::StaticClassDesc());
  classes.Add(QyDefRampSinWave::StaticClassDesc());
  classes.Add(QyDefRampRandom::StaticClassDesc());
  classes.Add(QySgRampRandom::StaticClassDesc());
  classes.Add(QyDefRampMultiPointLinear::StaticClassDesc());
  classes.Add(QyDefRampMultiPointBezier1D::StaticClassDesc());
  classes.Add(QyRampMultiPointBezier2D::StaticClassDesc());
  classes.Add(QyDefSetAttr::StaticClassDesc());
  classes.Add(QySgSetAttr::StaticClassDesc());
  return 1;
}
