#include "game/logic/ZORLogicObjectActor.h"

#include <memory>

#include "game/characters/ZORActorAgile.h"
#include "game/characters/ZORCharacterConstants.h"
#include "game/logic/ZORLogic.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/util/XQAllocationContext.h"

void ZORLogicObjectActor::CreateGraphicObject() {
  TakeGraphicObject(std::make_unique<ZORActorAgile>(), "ptrActorObject");
}

void ZORLogicObjectActor::LoadModel(const char* loadNameModel, const char* loadNameAnimations) {
  ZORLogicObjectSimpleActor::LoadModel(loadNameModel, loadNameAnimations);
  if (m_ptrCollisionModel || !m_ptrGraphicObject || !m_ptrModel) return;
  XQAllocationContext::Get().Enter(2);
  m_ptrCollisionModel = new XQCollisionModel;
  XQAllocationContext::Get().Leave();
  m_ptrGraphicObject->SetCollisionModel(m_ptrCollisionModel);
}

std::int32_t ZORLogicObjectActor::GetFloorMaterial() const {
  const auto* body = dynamic_cast<const ZORActor*>(GetGraphicObject());
  if (!body || body->m_inContactWithFloor == 0) return 0;
  const std::int32_t surface = body->GetFloorSurface();
  return surface != 0 ? surface : g_defaultFloorSurfaceType;
}

float ZORLogicObjectActor::GetNoiseLevel() const {
  const auto* body = dynamic_cast<const ZORActor*>(GetGraphicObject());
  if (!body) return 0.0f;
  const float speed = body->m_currentSpeed;
  if (speed < 0.1f) return 0.0f;
  float base = 2.0f;
  switch (body->GetFloorSurface()) {
    case 1:
    case 8:
      base = 1.0f;
      break;
    case 3:
    case 5:
    case 6:
    case 7:
      base = 3.0f;
      break;
    default:
      break;
  }
  const ZORCharacterConstantsEntry* constants = body->GetCharacterConstants();
  static const ZORCharacterConstantsEntry kDefaults;
  if (!constants) constants = &kDefaults;
  if (speed <= constants->m_topSpeedCreeping) return base - 1.0f;
  if (speed <= constants->m_topSpeedWalking) return base;
  return base + 1.0f;
}
