/*
 * Gives a simple character its ZORSimpleActor body and reports where it stands, preferring the
 * head to the transform's translation.
 */
#include "game/logic/ZORLogicObjectSimpleActor.h"

#include <memory>

#include "game/characters/ZORSimpleActor.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/util/XQFatalError.h"

void ZORLogicObjectSimpleActor::CreateGraphicObject() {
  TakeGraphicObject(std::make_unique<ZORSimpleActor>(), "ptrActorObject");
}

void ZORLogicObjectSimpleActor::GetPosition(XQVector3& out) {
  const XQObjectForSetsRW* object = GetGraphicObject();
  if (!object) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "GetGraphicsObject()");
    return;
  }
  // Both ends are inclusive, so 107 may use the head and 108 may not; a failed cast or head lookup
  // falls through to the translation.
  if (object->m_type >= 100 && object->m_type <= 107) {
    const auto* actor = dynamic_cast<const ZORSimpleActor*>(object);
    if (actor && actor->GetHeadPosition(out)) return;
  }
  out = object->GetLocalTransform().pos;
}
