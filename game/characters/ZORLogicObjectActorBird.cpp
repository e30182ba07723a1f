#include "game/characters/ZORLogicObjectActorBird.h"

#include <memory>

#include "game/characters/ZORActorBird.h"
#include "game/characters/ZORBirdManager.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicObject.h"
#include "game/objectmanager/ZORObjectManagerForSets.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/util/XQFatalError.h"

void ZORLogicObjectActorBird::CreateGraphicObject() {
  TakeGraphicObject(std::make_unique<ZORActorBird>(), "ptrActorObject");
}

void ZORLogicObjectActorBird::SnapToNearestInterestingPosition() {
  ZORLogic* logic = ZORLogicObject::GetZORLogic();
  auto* objects = logic ? dynamic_cast<ZORObjectManagerForSets*>(logic->GetObjectManager()) : nullptr;
  if (!objects) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "resultIndex>=0");
    return;
  }
  SnapToNearestInterestingPosition(objects->GetBirdManager());
}

void ZORLogicObjectActorBird::SnapToNearestInterestingPosition(const ZORBirdManager& birds) {
  const XQObjectForSetsRW* body = GetGraphicObject();
  std::int64_t resultIndex = -1;
  if (body) {
    const XQVector3 at = body->GetLocalTransform().pos;
    float nearest = 0.0f;
    for (std::uint32_t i = 0; i < birds.GetNumInterestingPositions(); ++i) {
      const XQVector3 centre = birds.GetInterestingPositionCentre(i);
      const float dx = centre.x - at.x;
      const float dy = centre.y - at.y;
      const float dz = centre.z - at.z;
      const float distance = dx * dx + dy * dy + dz * dz;
      if (resultIndex < 0 || distance < nearest) {
        resultIndex = i;
        nearest = distance;
      }
    }
  }
  if (resultIndex < 0) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "resultIndex>=0");
    return;
  }
  m_currentInterestingPosition = static_cast<std::uint32_t>(resultIndex);
}
