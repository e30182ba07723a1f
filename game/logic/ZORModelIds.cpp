/*
 * Translates between a model and the logic object that carries it, so a model can be saved as a
 * number and found again. Both directions share one walk, from id to logic object to position part
 * to graphic object to model, and a missing link yields null. The search by model repeats that
 * walk for each id until the pointer matches, so its cost grows with the process count.
 */
#include "game/logic/ZORModelIds.h"

#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicForChaptersForSetsObjectWithPosition.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"

XQLogicCore* ZORModelIds::Core() const {
  if (m_core) return m_core;
  const XQLogic* logic = XQLogicCore::FindLogicModule();
  return logic ? logic->GetCore() : nullptr;
}

XQModel* ZORModelIds::ModelOf(std::uint32_t id) const {
  XQLogicCore* core = Core();
  XQLogicObject* lob = core ? core->GetLogicObjectById(id) : nullptr;
  const auto* placed =
      lob ? dynamic_cast<const XQLogicForChaptersForSetsObjectWithPosition*>(lob->GetTypedObject()) : nullptr;
  const XQObjectForSetsRW* object = placed ? placed->GetGraphicObject() : nullptr;
  return object ? object->GetModel() : nullptr;
}

std::int32_t ZORModelIds::FindLogicObjectIdOfModel(XQModel* model) {
  XQLogicCore* core = Core();
  if (!model || !core) return -1;
  // Valid ids run from 0 across both groups: 10 compulsory and 3 game processes give 0 to 12.
  const std::uint32_t count = core->GetNumCompulsoryProcesses() + core->GetNumGameProcesses();
  for (std::uint32_t id = 0; id < count; ++id) {
    if (ModelOf(id) == model) return static_cast<std::int32_t>(id);
  }
  return -1;
}

XQModel* ZORModelIds::GetModelOfLogicObjectId(std::int32_t id) {
  XQLogicCore* core = Core();
  // Negative ids leave before the cast to unsigned.
  if (id < 0 || !core) return nullptr;
  const std::uint32_t count = core->GetNumCompulsoryProcesses() + core->GetNumGameProcesses();
  return static_cast<std::uint32_t>(id) < count ? ModelOf(static_cast<std::uint32_t>(id)) : nullptr;
}

void ZORModelIds::Register() {
  static ZORModelIds provider;
  static bool registered = false;
  if (registered) return;
  registered = true;
  XQSetModelIds(&provider);
}
