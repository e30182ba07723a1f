/*
 * Maps between logic objects, positioned graphics objects and the ids that stand for them in a
 * save. The logic module and its core are asked afresh on each call and no pointer is kept here,
 * so the answers follow whichever core is current.
 */
#include "xq/logic/XQLogicSaveLinks.h"

#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicForChaptersForSetsCore.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQProcess.h"

float XQLogicSaveLinks::GetLogicClock() const {
  return XQLogicObject::GetLogic()->GetLogicClock();
}

// The id is the owner process's id, the same number that FindSavedLogicObject checks with
// IsProcessId.
std::uint32_t XQLogicSaveLinks::GetSavedId(XQLogicObject& object) const {
  return static_cast<std::uint32_t>(object.GetOwnerProcess()->GetProcessID());
}

// The output is nulled first, so a caller that gets false holds no stale pointer.
bool XQLogicSaveLinks::FindSavedLogicObject(std::uint32_t id, XQLogicObject*& object) const {
  object = nullptr;
  XQLogicCore* core = XQLogicCore::GetLogicModule()->GetCore();
  if (!core || !core->IsProcessId(id)) return false;
  object = core->GetLogicObjectById(id);
  return true;
}

std::int32_t XQLogicSaveLinks::FindIdOfGraphicObject(XQObject* object) const {
  // Only the sets level has positioned objects.
  auto* core = dynamic_cast<XQLogicForChaptersForSetsCore*>(XQLogicForChaptersForSetsObject::GetLogicCore());
  return core ? core->FindLogicObjectIdOfGraphicObject(object) : -1;
}

XQObject* XQLogicSaveLinks::FindGraphicObjectOfId(std::uint32_t id) const {
  XQLogicObject* found = nullptr;
  if (!FindSavedLogicObject(id, found)) return nullptr;
  // The cast gives null for a null object too, so one test covers both cases.
  auto* positioned = dynamic_cast<XQLogicForChaptersForSetsObject*>(found);
  if (!positioned || !positioned->ContainsType(XQ_LFCFS_TYPE_BIT_WITH_POSITION)) return nullptr;
  return positioned->GetGraphicsObject();
}
