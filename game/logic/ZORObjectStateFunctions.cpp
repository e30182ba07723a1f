// The game's script functions that change the state of placed objects: the
// states of multi-position props, attaching to bones, shadows, collisions,
// picking, sub-objects, killing, deactivating and refreshing models. All
// are done at once except the transition wait.

#include <cstdint>

#include "game/logic/ZORLogicHelpers.h"
#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORLogicObjectPropMultiPosition.h"
#include "xq/animation/XQAnimationController.h"
#include "xq/animation/XQAnimationControllerSkeleton.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQScriptFunctionParams.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQObject.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataValue.h"

namespace {

// The model flag of objects the player can pick by pointing at them.
constexpr std::uint32_t kPickableModelFlag = 0x40000;
constexpr const char* kNewState = "new_state";
constexpr const char* kCollisionsEnabled = "is_collisions_enabled";

using ZORLogicHelpers::FindObject;

// For callers that do not need the resolved name, which the three-argument form hands back for use
// in messages.
ZORLogicObject* FindObject(XQLogicObject* caller, const char* name) {
  const char* resolved = nullptr;
  return FindObject(caller, name, resolved);
}

using ZORLogicHelpers::GraphicOf;

// The multi-position part of the object; any other object is the
// assertion naming the function and the object.
ZORLogicObjectPropMultiPosition* PropOf(XQLogicObject* lob, const char* function) {
  // The type id is tested before the cast, so an object of another type is refused whatever its
  // typed part is. A null object gives null without a report, because the callers that look an
  // object up by name have already asserted it.
  auto* prop = lob && lob->GetType() == ZOR_LOBTYPE_PROP_MULTI_POSITION
                   ? dynamic_cast<ZORLogicObjectPropMultiPosition*>(lob->GetTypedObject())
                   : nullptr;
  if (lob && !prop) {
    XQFatalError(__FILE__, __LINE__, "%s( '%s' ): object is not a multi-position prop.", function,
                 lob->GetName());
  }
  return prop;
}

using ZORLogicHelpers::SetBoolean;

void SetFloat(const char* objectName, const char* variable, float value) {
  XQLogicObject::GetStateVars()->SetValue(objectName, variable, XQ_NDT_FLOAT, &value, XQNDS_NOT_AN_ARRAY,
                                          nullptr, true);
}

// The object of parameter 0 with a graphic object, asserted ("ptrLOB");
// null otherwise.
ZORLogicObject* RequireNamedObject(XQLogicObject* caller, XQExprCell* params) {
  // The assertion may return, depending on the installed reporter, so callers must still cope with
  // null.
  ZORLogicObject* ptrLOB = FindObject(caller, PARAM_STR(0));
  XQ_ASSERT(ptrLOB);
  return ptrLOB;
}

}  // namespace

// NOLINTBEGIN(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)

int ZORLogicObject::a_set_multi_position_state(XQLogicObject* caller, XQExprCell* params) {
  // Two slots on the target object carry the request between this function and
  // a_wait_for_multi_position_transition. Persistent slot 0 is 1 while a request is outstanding;
  // interruptible slot 0 is 1 once its transition has been started. Both belong to the prop, not
  // to the caller, because the prop's own script does the waiting.
  ZORLogicObject* ptrLOB = RequireNamedObject(caller, params);
  if (!ptrLOB) return 1;
  // The assertion below prints its argument as written, so its odd spacing is part of the reported
  // text.
  const std::int32_t state = PARAM_INT(1);
  // clang-format off
  XQ_ASSERT(PARAM_INT( 1 ) >= 0);
  // clang-format on
  if (state < 0) return 1;
  XQStateVariables& vars = *GetStateVars();
  const char* name = ptrLOB->GetName();
  // Starting from -1 makes a missing variable and a stored negative value fail the same check
  // below.
  std::int32_t requested = -1;
  if (!vars.TryGetInteger(requested, name, kNewState)) requested = -1;
  if (requested < 0) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                 "GetStateVars().GetIntegerVariable( objectNameHashed, ZOR_VARNAME_NEW_STATE ) >= 0");
    return 1;
  }
  ZORLogicObjectPropMultiPosition* prop = PropOf(ptrLOB, "a_set_multi_position_state");
  if (!prop) return 1;
  // A request is already outstanding. Asking for the same state only marks it as started; asking
  // for another replaces it. With 1 requested, a call for 0 stores 0 and tries to start that
  // transition.
  if (ptrLOB->m_persistentCallState[0] != 0) {
    if (requested == state) {
      ptrLOB->m_interruptibleCallState[0] = 1;
    } else {
      // The state is stored first because StartRequestedTransition is not passed one.
      vars.SetValue(name, kNewState, XQ_NDT_INTEGER, &state, XQNDS_NOT_AN_ARRAY, nullptr, true);
      // If nothing starts, the started mark keeps its value, and when that is 0 the wait function
      // tries again.
      if (prop->StartRequestedTransition() != 0) ptrLOB->m_interruptibleCallState[0] = 1;
    }
    return 1;
  }
  vars.SetValue(name, kNewState, XQ_NDT_INTEGER, &state, XQNDS_NOT_AN_ARRAY, nullptr, true);
  // With no request outstanding, the slots are set only if a transition really starts. Otherwise
  // persistent slot 0 stays 0 and a later wait returns at once instead of waiting for something
  // that never began.
  if (prop->StartTransition(-1, caller->GetSceneTime()) != 0) {
    ptrLOB->m_persistentCallState[0] = 1;
    ptrLOB->m_interruptibleCallState[0] = 1;
  }
  return 1;
}

int ZORLogicObject::a_wait_for_multi_position_transition(XQLogicObject* caller, XQExprCell* /*params*/) {
  // Works on the calling object itself, so it must be run by the prop's own script.
  ZORLogicObjectPropMultiPosition* prop = PropOf(caller, "a_wait_for_multi_position_transition");
  if (!prop) return 1;
  // No request is outstanding, so there is nothing to wait for.
  if (caller->m_persistentCallState[0] == 0) return 1;
  // The request is still pending but its started mark is gone, as after a restart of the script.
  // The transition is started here once, and the mark stops the next poll from starting it again.
  if (caller->m_interruptibleCallState[0] == 0) {
    prop->StartRequestedTransition();
    caller->m_interruptibleCallState[0] = 1;
  }
  // 2 means not finished: the function is called again later, and the slots must stay set until
  // then. The other paths return 1, finished.
  if (prop->IsTransitionRunning() != 0) return 2;
  // Both slots are cleared together, so the next request begins from the no-request case.
  caller->m_persistentCallState[0] = 0;
  caller->m_interruptibleCallState[0] = 0;
  return 1;
}

int ZORLogicObject::a_force_multi_position_state(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  ZORLogicObject* ptrLOB = RequireNamedObject(caller, params);
  // A name that was not found passes through PropOf as null and skips the call. The request slots
  // are not touched here.
  if (ZORLogicObjectPropMultiPosition* prop = PropOf(ptrLOB, "a_force_multi_position_state"))
    prop->SetStateImmediately(PARAM_INT(1));
  return 1;
}

int ZORLogicObject::a_attach_to_object_bone(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  ZORLogicObject* ptrLOB1 = FindObject(caller, PARAM_STR(0));
  XQ_ASSERT(ptrLOB1);
  ZORLogicObject* ptrLOB2 = FindObject(caller, PARAM_STR(1));
  XQ_ASSERT(ptrLOB2);
  if (!ptrLOB1 || !ptrLOB2) return 1;
  // Everything that can fail is checked before the object is changed, so a refused attachment
  // leaves its transform and animations as they were.
  XQObject* holder = GraphicOf(ptrLOB2);
  XQModel* holderModel = holder ? holder->GetModel() : nullptr;
  if (!holderModel) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "ptrLOB2->GetZORGraphicsObject()->GetModel()");
    return 1;
  }
  // Parameter 2 is a bone id, which the holder's model translates into the bone value that
  // AttachToModel takes.
  const std::int32_t bone = holderModel->FindBone(PARAM_INT(2));
  // A bone the holder lacks is no error: the call ends without a report.
  if (bone == -1) return 1;
  XQObject* object = GraphicOf(ptrLOB1);
  if (!object) {
    XQFatalError(__FILE__, __LINE__, "a_attach_to_object_bone( '%s' ): object has no position.",
                 ptrLOB1->GetName());
    return 1;
  }
  // The old placement is dropped before attaching, so the object starts from the identity and not
  // from an offset left over from its place in the world.
  XQMatrix4 identity;
  identity.SetIdentity();
  object->SetLocalTransform(identity, 0);
  // The object's own animation entries are removed before its models are updated, so the update no
  // longer draws on them. An object without a model skips both steps and is still attached.
  if (object->GetModel()) {
    if (object->m_skeletalAnimationController) object->m_skeletalAnimationController->RemoveAllEntries();
    object->UpdateModels();
  }
  // The holder is passed as its logic object, not as the model checked above.
  object->AttachToModel(ptrLOB2, bone);
  return 1;
}

int ZORLogicObject::a_detach_from_object_bone(XQLogicObject* caller, XQExprCell* params) {
  ZORLogicObject* ptrLOB1 = FindObject(caller, PARAM_STR(0));
  XQ_ASSERT(ptrLOB1);
  if (XQObject* object = GraphicOf(ptrLOB1)) object->DetachFromModel();
  return 1;
}

namespace {

// Rows 136..139: the variable of the logic object and the graphic object's
// field take the same value.
XQObject* ShadowObject(XQLogicObject* caller, XQExprCell* params, ZORLogicObject*& lob) {
  // The logic object is handed back separately so that callers can tell a missing object, where
  // they stop, from one without a graphic object, where the variable is still set.
  lob = RequireNamedObject(caller, params);
  return GraphicOf(lob);
}

}  // namespace

int ZORLogicObject::a_enable_shadow_casting(XQLogicObject* caller, XQExprCell* params) {
  ZORLogicObject* lob = nullptr;
  XQObject* object = ShadowObject(caller, params, lob);
  if (!lob) return 1;
  // Written even without a graphic object, so the state variable holds the setting either way.
  SetBoolean(lob->GetName(), "casts_shadow", true);
  if (object) object->m_castsShadow = 1;
  return 1;
}

int ZORLogicObject::a_disable_shadow_casting(XQLogicObject* caller, XQExprCell* params) {
  ZORLogicObject* lob = nullptr;
  XQObject* object = ShadowObject(caller, params, lob);
  if (!lob) return 1;
  SetBoolean(lob->GetName(), "casts_shadow", false);
  if (object) object->m_castsShadow = 0;
  return 1;
}

int ZORLogicObject::a_set_shadow_radius(XQLogicObject* caller, XQExprCell* params) {
  ZORLogicObject* lob = nullptr;
  XQObject* object = ShadowObject(caller, params, lob);
  if (!lob) return 1;
  // The same parameter goes to the variable and to the field; changing one alone would let them
  // drift apart.
  SetFloat(lob->GetName(), "shadow_radius", PARAM_FLOAT(1));
  if (object) object->m_shadowRadius = PARAM_FLOAT(1);
  return 1;
}

int ZORLogicObject::a_set_shadow_strength(XQLogicObject* caller, XQExprCell* params) {
  ZORLogicObject* lob = nullptr;
  XQObject* object = ShadowObject(caller, params, lob);
  if (!lob) return 1;
  SetFloat(lob->GetName(), "shadow_strength", PARAM_FLOAT(1));
  if (object) object->m_shadowStrength = PARAM_FLOAT(1);
  return 1;
}

int ZORLogicObject::a_update_object_models(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  if (XQObject* object = GraphicOf(RequireNamedObject(caller, params))) object->UpdateModels();
  return 1;
}

namespace {

void SetCollisions(XQLogicObject* caller, XQExprCell* params, bool enable) {
  // The name is resolved first because the variable is looked up by name, before the object itself
  // is needed.
  const char* resolved = nullptr;
  caller->ResolveObjectName(PARAM_STR(0), resolved);
  XQStateVariables& vars = *XQLogicObject::GetStateVars();
  std::int32_t numElements = -1;
  std::int32_t dataType = 0;
  XQStateVariables::CacheEntry* entry = nullptr;
  // The variable must already exist; this function does not create it. The lookup also fills in
  // the element count and data type that are checked next.
  if (!resolved || !vars.FindVariable(resolved, kCollisionsEnabled, numElements, dataType, &entry)) {
    // Both rows report the enabling row's text.
    XQFatalError(__FILE__, __LINE__,
                 "%s : a_collisions_enable( '%s'->'%s' ) - object doesn't have '%s' variable",
                 caller->GetName(), PARAM_STR(0), resolved ? resolved : "", kCollisionsEnabled);
    return;
  }
  // clang-format off
  XQ_ASSERT(numElements == XQNDS_NOT_AN_ARRAY);
  // An integer variable of the same name fails here, even with the value 1, and is left unchanged.
  XQ_ASSERT(dataType == XQ_NDT_BOOLEAN);
  // clang-format on
  if (numElements != XQNDS_NOT_AN_ARRAY || dataType != XQ_NDT_BOOLEAN) return;
  // The variable changes before the graphic object is reached, so it is set even when there is no
  // graphic object to switch.
  SetBoolean(resolved, kCollisionsEnabled, enable);
  ZORLogicObject* ptrLOB = FindObject(caller, PARAM_STR(0));
  XQ_ASSERT(ptrLOB);
  if (XQObject* object = GraphicOf(ptrLOB)) {
    if (enable) {
      object->EnableCollisions();
    } else {
      object->DisableCollisions();
    }
  }
}

void SetPickable(XQLogicObject* caller, XQExprCell* params, const char* function, bool on) {
  const char* resolved = nullptr;
  // The resolved name is kept for the message, since no object exists to ask for its name.
  ZORLogicObject* lob = FindObject(caller, PARAM_STR(0), resolved);
  if (!lob) {
    XQFatalError(__FILE__, __LINE__, "%s: object \"%s\" not found.", function, resolved ? resolved : "");
    return;
  }
  XQObject* object = GraphicOf(lob);
  // An object without a graphic object or model is passed over silently. Only the bits in the mask
  // are meant to change: flags of 0 become 0x40000 when switched on and 0 again when switched off.
  if (XQModel* model = object ? object->GetModel() : nullptr) model->SetFlags(kPickableModelFlag, on);
}

}  // namespace

int ZORLogicObject::a_collisions_enable(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  SetCollisions(caller, params, true);
  return 1;
}

int ZORLogicObject::a_collisions_disable(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  SetCollisions(caller, params, false);
  return 1;
}

// The call to Park below is qualified, so it runs the XQLogicObject version even if a derived
// class has its own.
int ZORLogicObject::a_kill_object(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  ZORLogicObject* ptrLOB = RequireNamedObject(caller, params);
  if (!ptrLOB) return 1;
  // Only the script stops: the object stays where it is, shown.
  ptrLOB->XQLogicObject::Park();
  // Records the kill in the state variables, where it can be read after the script has stopped.
  SetBoolean(ptrLOB->GetName(), "is_killed", true);
  return 1;
}

int ZORLogicObject::a_deactivate_object(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  if (XQObject* object = GraphicOf(RequireNamedObject(caller, params))) object->Deactivate();
  return 1;
}

int ZORLogicObject::a_pnc_enable(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  SetPickable(caller, params, "a_pnc_enable", true);
  return 1;
}

int ZORLogicObject::a_pnc_disable(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  SetPickable(caller, params, "a_pnc_disable", false);
  return 1;
}

int ZORLogicObject::a_set_sub_object_visibility(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  // Looked up without the assertion, because a missing object has its own message here.
  ZORLogicObject* lob = FindObject(caller, PARAM_STR(0));
  if (!lob) {
    XQFatalError(__FILE__, __LINE__, "%s: object \"%s\" not found.", "a_set_sub_object_visibility",
                 PARAM_STR(0));
    return 1;
  }
  XQObject* object = GraphicOf(lob);
  // Any nonzero third parameter means visible. An object without a graphic object gets the same
  // report as one that lacks the named sub-object.
  if (!object || !object->SetSubObjectVisibility(PARAM_STR(1), PARAM_INT(2) != 0)) {
    XQFatalError(__FILE__, __LINE__, "a_set_sub_object_visibility: \"%s\" does not have a sub object \"%s\".",
                 PARAM_STR(0), PARAM_STR(1));
  }
  return 1;
}

// NOLINTEND(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)
