/*
 * Gives the proximity gain a moving target by following a logic object through a plain pointer.
 * The object is looked up once, by name or by the hash in a record, and `UpdateTarget` then copies
 * its position at each evaluation. The name is kept beside the pointer for records, comparisons
 * and labels. The pointer is not looked up again, so the object must outlive its use here.
 */
#include "game/audio/ZORAudioGainEvaluatorProximityToLogicObject.h"

#include "game/logic/ZORLogic.h"
#include "xq/audio/XQAudioGainEvaluatorRecord.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQHashStr.h"
#include "xq/util/XQStringFunctions.h"

namespace {

XQLogicCore* Core() {
  ZORLogic* logic = ZORAudioGainEvaluator::GetLogic();
  return logic ? logic->GetCore() : nullptr;
}

}  // namespace

ZORAudioGainEvaluatorProximityToLogicObject::ZORAudioGainEvaluatorProximityToLogicObject()
    : ZORAudioGainEvaluatorProximityTo(ZOR_GAIN_EVALUATOR_PROXIMITY_TO_LOGIC_OBJECT) {}

void ZORAudioGainEvaluatorProximityToLogicObject::WriteParameters(XQAudioGainEvaluatorRecord& record) {
  WriteProximity(record, XQHashStr::Hash(m_objectName.c_str()));
}

bool ZORAudioGainEvaluatorProximityToLogicObject::ReadParameters(const XQAudioGainEvaluatorRecord& record) {
  if (!ReadProximity(record)) return false;
  std::uint32_t hash = 0;
  record.GetNameHash(hash);
  XQLogicCore* core = Core();
  XQLogicObject* object = core ? core->GetLogicObjectByHash(hash) : nullptr;
  // The name is needed for the next record, so an object without one is refused. The old object
  // and name stay, though the gain, radius and width have already been replaced.
  if (!object || !object->GetName()) return false;
  m_logicObject = object;
  m_objectName = object->GetName();
  return true;
}

bool ZORAudioGainEvaluatorProximityToLogicObject::RefersTo(const char* name) {
  // Until an object has been found this matches no name, not even an empty one.
  return name && m_logicObject && XQStringsEqualNoCase(m_objectName.c_str(), name);
}

bool ZORAudioGainEvaluatorProximityToLogicObject::IsOfType(XQAudioGainEvaluator* other) {
  // The name test goes through the virtual `RefersTo`, so `other` needs no cast; it must have
  // found its object to match.
  return TypeOf(other) == ZOR_GAIN_EVALUATOR_PROXIMITY_TO_LOGIC_OBJECT &&
         other->RefersTo(m_objectName.c_str());
}

void ZORAudioGainEvaluatorProximityToLogicObject::DebugDraw(XQRendererQy* renderer, std::uint32_t colour,
                                                            std::int32_t layer) {
  DrawProximity(renderer, colour, layer, m_objectName.c_str());
}

void ZORAudioGainEvaluatorProximityToLogicObject::UpdateTarget() {
  XQ_ASSERT(m_logicObject);
  XQVector3 position;
  // An object that has lost its place in the set leaves the target at its last known position.
  if (ObjectPosition(m_logicObject, position)) SetTarget(position);
}

void ZORAudioGainEvaluatorProximityToLogicObject::SetLogicObject(const char* name) {
  // Stored before the lookup so that the fatal message can show it, in the caller's spelling and
  // not the object's.
  m_objectName = name ? name : "";
  XQLogicCore* core = Core();
  m_logicObject = core && name ? core->GetLogicObjectByName(name) : nullptr;
  if (!m_logicObject) XQFatalError(__FILE__, __LINE__, "Logic Object not found : %s", m_objectName.c_str());
}
