/*
 * Gives a logic object of the sets level its place and its model. The graphic object has to be
 * made by CreateGraphicObject before a transform is set or a model loaded. LoadModel turns a name
 * into a file and hands the result to SetModel, which copies the drawing settings out of the
 * owner's state variables and registers the graphic object; RemoveModel takes this apart and also
 * runs from the destructor. The place goes from the graphic object's transform into six float
 * variables and comes back from them only while "is_position_valid" is true.
 */
#include "xq/logic/XQLogicForChaptersForSetsObjectWithPosition.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "xq/logic/XQLogicForChaptersForSets.h"
#include "xq/logic/XQLogicForChaptersForSetsCore.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQEuler.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQLoaderQy.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/objectmanager/XQObjectManagerForSets.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQPlainName.h"

namespace {

// The place variables, in the order of a transform's position and angles.
constexpr const char* kPlaceNames[6] = {"position_x", "position_y", "position_z", "pan", "tilt", "roll"};

// Whether the file can be opened for reading.
bool CanOpen(const std::string& path) {
  // Probes by opening and closing at once; the unique_ptr frees the file object on every return.
  std::unique_ptr<XQFile> file(XQPlatform::GetPlatform()->CreateFile());
  if (!file) return false;
  file->SetPathAndName(path.c_str());
  const bool open = file->Open(1);
  if (open) file->Close();
  return open;
}

}  // namespace

XQLogicForChaptersForSetsObjectWithPosition::XQLogicForChaptersForSetsObjectWithPosition(
    XQLogicObject* ptrOwnerLogicObject)
    : XQLogicObjectNoPosition(ptrOwnerLogicObject) {}

XQLogicForChaptersForSetsObjectWithPosition::~XQLogicForChaptersForSetsObjectWithPosition() {
  // RemoveModel asserts a graphic object, hence the test. Inside a destructor the virtual call
  // runs this class's version, so an override in a derived part is not reached from here.
  if (m_ptrGraphicObject) RemoveModel();
}

void XQLogicForChaptersForSetsObjectWithPosition::CreateGraphicObject() {
  XQ_ASSERT(!m_ptrGraphicObject);
  m_ptrGraphicObject = std::make_unique<XQObjectForSetsRW>();
  XQ_ASSERT(m_ptrGraphicObject);
}

void XQLogicForChaptersForSetsObjectWithPosition::GetPosition(XQVector3& out) {
  XQ_ASSERT(m_ptrGraphicObject);
  // Without a graphic object "out" keeps whatever the caller had in it.
  if (m_ptrGraphicObject) out = m_ptrGraphicObject->GetLocalTransform().pos;
}

void XQLogicForChaptersForSetsObjectWithPosition::SetTransform(const XQMatrix4& transform) {
  XQ_ASSERT(m_ptrGraphicObject);
  if (!m_ptrGraphicObject) return;
  m_ptrGraphicObject->SetLocalTransform(transform, 0);
  m_isPositionSet = 1;
}

void XQLogicForChaptersForSetsObjectWithPosition::StoreStateInVariables() {
  const char* objectName = GetOwnerLogicObject()->GetName();
  XQ_ASSERT(!!objectName);
  // "is_position_valid" is not written here, so RestorePositionFromVariables ignores the stored
  // floats for as long as that variable is false.
  if (!objectName || !m_ptrGraphicObject) return;
  float values[6];
  PlaceValues(values);
  XQStateVariables* vars = XQLogicObject::GetStateVars();
  for (int i = 0; i < 6; ++i)
    vars->SetValue(objectName, kPlaceNames[i], XQ_NDT_FLOAT, &values[i], XQNDS_NOT_AN_ARRAY, nullptr, true);
}

bool XQLogicForChaptersForSetsObjectWithPosition::HasStateVariables(XQStateVariables& vars) const {
  const char* objectName = GetOwnerLogicObject()->GetName();
  if (!vars.HasSingleVariable(objectName, "is_position_valid", XQ_NDT_BOOLEAN)) return false;
  // With no graphic object there is no transform to store, so the six floats are not asked for.
  if (!m_ptrGraphicObject) return true;
  // The text form of the variables holds finite numbers only.
  float values[6];
  PlaceValues(values);
  for (int i = 0; i < 6; ++i) {
    if (!vars.HasSingleVariable(objectName, kPlaceNames[i], XQ_NDT_FLOAT) || !std::isfinite(values[i]))
      return false;
  }
  return true;
}

void XQLogicForChaptersForSetsObjectWithPosition::PlaceValues(float (&values)[6]) const {
  // Callers check the graphic object first, as it is dereferenced here untested. The angles are
  // worked out from the matrix, so they can differ by rounding from those it was built with.
  const XQMatrix4& transform = m_ptrGraphicObject->GetLocalTransform();
  const XQEuler angles(transform, true);
  values[0] = transform.pos.x;
  values[1] = transform.pos.y;
  values[2] = transform.pos.z;
  values[3] = angles.m_pan;
  values[4] = angles.m_tilt;
  values[5] = angles.m_roll;
}

void XQLogicForChaptersForSetsObjectWithPosition::RestorePositionFromVariables() {
  const char* objectName = GetOwnerLogicObject()->GetName();
  XQStateVariables* vars = XQLogicObject::GetStateVars();
  // A restored save lacking one of them, or giving one another type, leaves
  // the object where it is: the restore then refuses that save
  // (`HasStateVariables`).
  if (!vars->HasSingleVariable(objectName, "is_position_valid", XQ_NDT_BOOLEAN) ||
      !vars->GetBoolean(objectName, "is_position_valid")) {
    return;
  }
  // Gathered in full before anything is applied: if "roll" alone is missing, the return comes
  // before SetTransform and the object does not end up with half a place.
  float place[6] = {};
  for (int i = 0; i < 6; ++i) {
    if (!vars->HasSingleVariable(objectName, kPlaceNames[i], XQ_NDT_FLOAT)) return;
    place[i] = vars->GetFloat(objectName, kPlaceNames[i]);
  }
  const XQVector3 position(place[0], place[1], place[2]);
  const XQEuler angles(place[3], place[4], place[5]);
  XQMatrix4 transform;
  transform.SetFromEulerAndPosition(angles, position);
  // Going through SetTransform also marks the object as placed.
  SetTransform(transform);
}

void XQLogicForChaptersForSetsObjectWithPosition::LoadModel(const char* loadNameModel,
                                                            const char* loadNameAnimations) {
  XQ_ASSERT(loadNameModel);
  // Null has to leave here, because strlen in the next assert needs a real string.
  if (!loadNameModel) return;
  // clang-format off
  XQ_ASSERT(strlen( loadNameModel ) > 0);
  // clang-format on
  XQ_ASSERT(loadNameAnimations);
  XQ_ASSERT(m_ptrGraphicObject);
  XQ_ASSERT(!m_ptrModel);
  if (!loadNameModel[0] || !m_ptrGraphicObject || m_ptrModel) return;
  // The name comes from state variables (and saved games) and becomes a path.
  if (!XQIsPlainName(loadNameModel)) {
    XQFatalError(__FILE__, __LINE__, "Invalid model name '%.63s'", loadNameModel);
    return;
  }
  XQLogicForChaptersForSetsCore* core = XQLogicForChaptersForSetsObject::GetSetsLogicCore();
  if (!core) return;
  const std::string sectionFile = core->ConstructURLObjectData(loadNameModel, 1);
  std::string file;
  std::string textures;
  // The section's file hides a global one of the same name. The texture directory is always taken
  // from the same side as the file, so a section model is not paired with global textures.
  if (CanOpen(sectionFile)) {
    file = sectionFile;
    textures = core->ConstructPathToObjectTextureData(loadNameModel, 1);
  } else {
    const std::string globalFile = core->ConstructURLObjectData(loadNameModel, 0);
    if (!CanOpen(globalFile)) {
      XQFatalError(__FILE__, __LINE__,
                   "Could not find model \"%s\".\nTried \"%s\" (section),\nthen \"%s\" (global).\n",
                   loadNameModel, sectionFile.c_str(), globalFile.c_str());
      return;
    }
    file = globalFile;
    textures = core->ConstructPathToObjectTextureData(loadNameModel, 0);
  }
  XQLoaderQy* ptrLoader = XQPlatform::GetPlatform()->GetLoader();
  XQ_ASSERT(ptrLoader);
  if (!ptrLoader) return;
  // Both directories are settings of the platform's loader, not arguments of the load, so they are
  // set before each LoadModel. The model directory is emptied because "file" is already the whole
  // path.
  ptrLoader->SetTextureDirectory(textures.c_str());
  ptrLoader->SetModelDirectory("");
  SetModel(ptrLoader->LoadModel(file.c_str(), loadNameModel, GetOwnerLogicObject(), nullptr));
}

void XQLogicForChaptersForSetsObjectWithPosition::SetModel(XQModel* model) {
  XQ_ASSERT(m_ptrGraphicObject);
  if (!m_ptrGraphicObject) return;
  // Replaces the pointer without deleting a former model, so none may be held at this point;
  // LoadModel ensures that by returning early while m_ptrModel is set.
  m_ptrModel = model;
  XQObjectForSetsRW& object = *m_ptrGraphicObject;
  object.SetModel(model);
  const char* name = GetOwnerLogicObject()->GetName();
  XQStateVariables* vars = XQLogicObject::GetStateVars();
  // The settings are copied once, here. A variable changed afterwards does not reach the graphic
  // object through this method.
  object.m_renderingPriority = vars->GetInteger(name, "render_priority");
  object.m_renderingMode = static_cast<XQOBJECT_RENDERING_MODE>(vars->GetInteger(name, "render_mode"));
  object.m_isAffectedByShadow = vars->GetBoolean(name, "is_affected_by_shadow") ? 1 : 0;
  object.m_castsShadow = vars->GetBoolean(name, "casts_shadow") ? 1 : 0;
  object.m_shadowStrength = vars->GetFloat(name, "shadow_strength");
  object.m_shadowRadius = vars->GetFloat(name, "shadow_radius");
  object.SetModelVisible(vars->GetBoolean(name, "is_visible"));
  if (vars->GetBoolean(name, "is_collisions_enabled")) {
    object.EnableCollisions();
  } else {
    object.DisableCollisions();
  }
  XQLogicForChaptersForSets* module = XQLogicForChaptersForSetsObject::GetSetsLogic();
  // Registered last, when priority and the other settings are filled in, since the manager orders
  // its objects by priority. Without a module or manager the object keeps its model but is not
  // registered.
  if (XQObjectManager* manager = module ? module->GetObjectManager() : nullptr) manager->AddObject(&object);
}

void XQLogicForChaptersForSetsObjectWithPosition::RemoveModel() {
  XQ_ASSERT(m_ptrGraphicObject);
  if (!m_ptrGraphicObject) return;
  XQObjectForSetsRW& object = *m_ptrGraphicObject;
  if (m_ptrCollisionModel) {
    // Detached before the delete, so the graphic object is not left pointing at freed memory; the
    // two models below follow the same order. The null afterwards lets a second RemoveModel pass
    // over this block.
    object.RemoveCollisionModel();
    delete m_ptrCollisionModel;
    m_ptrCollisionModel = nullptr;
  }
  // Asks the graphic object for its manager, not the module, so an object that is in no manager
  // skips this step.
  if (XQObjectManager* manager = object.GetObjectManager()) manager->RemoveObject(&object);
  if (m_ptrModel) {
    object.RemoveModel();
    delete m_ptrModel;
    m_ptrModel = nullptr;
  }
  if (m_ptrSecondModel) {
    object.ClearSecondModel();
    delete m_ptrSecondModel;
    m_ptrSecondModel = nullptr;
  }
}
