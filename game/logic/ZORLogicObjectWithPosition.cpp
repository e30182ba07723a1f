/*
 * Creates the graphics object of a positioned part and, once a model has loaded, hangs a collision
 * model and an optional second model on it. Creation goes through TakeGraphicObject, which stores
 * the object and then checks the owner's light setting. LoadModel builds on that stored object, so
 * creation has to come first; without it, or without a loaded model, it stops after the base
 * class's load.
 */
#include "game/logic/ZORLogicObjectWithPosition.h"

#include <memory>
#include <string>
#include <utility>

#include "game/logic/ZORLogicCore.h"
#include "xq/collision/XQCollisionLevelPolygonal.h"
#include "xq/collision/XQCollisionUnitPolygonalQyDynamic.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQLoaderQy.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"

#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataValue.h"

void ZORLogicObjectWithPosition::CreateGraphicObject() {
  TakeGraphicObject(std::make_unique<XQObjectForSetsRW>(), "m_ptrGraphicObject");
}

void ZORLogicObjectWithPosition::TakeGraphicObject(std::unique_ptr<XQObjectForSetsRW> object,
                                                   const char* check) {
  XQ_ASSERT(!m_ptrGraphicObject);
  // Matters when the fatal reporter returns: the object already held stays, and the new one is
  // destroyed with the parameter.
  if (m_ptrGraphicObject) return;
  if (!object) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", check);
  m_ptrGraphicObject = std::move(object);
  CheckLightSetting();
}

void ZORLogicObjectWithPosition::CheckLightSetting() {
  const char* objectName = GetOwnerLogicObject()->GetName();
  XQStateVariables* vars = XQLogicObject::GetStateVars();
  std::int32_t numElements = XQNDS_NOT_AN_ARRAY;
  std::int32_t dataType = XQ_NDT_NO_TYPE_SET;
  XQStateVariables::CacheEntry* entry = nullptr;
  // A missing name, table or variable is accepted, because the setting is optional; what follows
  // checks its shape and not its value.
  if (!objectName || !vars || !vars->FindVariable(objectName, "max_lights", numElements, dataType, &entry))
    return;
  XQ_ASSERT(dataType == XQ_NDT_INTEGER);
  XQ_ASSERT(numElements == XQNDS_NOT_AN_ARRAY);
}

namespace {

// Whether the file exists.
bool ModelFileExists(const std::string& path) {
  // An empty path counts as missing, without a file object being made for it.
  if (path.empty()) return false;
  std::unique_ptr<XQFile> file(XQPlatform::GetPlatform()->CreateFile());
  XQ_ASSERT(file);
  if (!file) return false;
  file->SetPathAndName(path.c_str());
  return file->Exists();
}

}  // namespace

void ZORLogicObjectWithPosition::LoadModel(const char* loadNameModel, const char* loadNameAnimations) {
  XQLogicForChaptersForSetsObjectWithPosition::LoadModel(loadNameModel, loadNameAnimations);
  // A model that did not load gets nothing more.
  if (!m_ptrModel || !m_ptrGraphicObject) return;
  XQ_ASSERT(!m_ptrGraphicObject->GetCollisionModel());
  XQ_ASSERT(!m_ptrCollisionModel);
  // Repeats the two asserted conditions, so that a reporter that returns cannot lead to an
  // existing collision model being replaced.
  if (m_ptrGraphicObject->GetCollisionModel() || m_ptrCollisionModel) return;
  XQLoaderQy* ptrLoader = XQPlatform::GetPlatform()->GetLoader();
  XQ_ASSERT(ptrLoader);
  if (!ptrLoader) return;

  // Collision against the model's own geometry.
  if (XQCollisionUnitPolygonalQyDynamic* unit = ptrLoader->CreateDynamicCollisionUnit()) {
    m_ptrCollisionModel = new XQCollisionModel;
    m_ptrGraphicObject->SetCollisionModel(m_ptrCollisionModel);
    auto* collisionLevel = new XQCollisionLevelPolygonal;
    collisionLevel->AddUnit(unit);
    m_ptrCollisionModel->SetSecondaryLevel(collisionLevel, 0);
  }

  // The second model, which follows the first one's pose.
  auto* core = dynamic_cast<ZORLogicCore*>(XQLogicForChaptersForSetsObject::GetSetsLogicCore());
  if (core) {
    std::string path = core->ConstructURLShadowObjectData(loadNameModel, 1);
    // The fallback path overwrites the first one without being checked here, which is why
    // existence is tested again below.
    if (!ModelFileExists(path)) path = core->ConstructURLShadowObjectData(loadNameModel, 0);
    if (ModelFileExists(path)) {
      // For "lamp" the second model is requested as "lamp_s0", apart from the first one's name.
      const std::string name = std::string(loadNameModel) + "_s0";
      if (XQModel* model = ptrLoader->LoadModel(path.c_str(), name.c_str(), GetOwnerLogicObject(), nullptr)) {
        m_ptrSecondModel = model;
        m_ptrGraphicObject->SetSecondModel(model);
      }
    }
  }

  // This stays last: the collision model and second model were not attached when the placement was
  // last set.
  const XQMatrix4 transform = m_ptrGraphicObject->GetLocalTransform();
  m_ptrGraphicObject->SetLocalTransform(transform, 1);
}
