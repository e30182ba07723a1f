// The game's script functions that reach into the characters: facial moods,
// poses, idle and engine animations, auto-correction, head stares, IK
// permission, the looping state, the box and hanging queries, lip-sync
// caching, reacting to the player, floor fixing and the player's run and
// creep permissions. All are done at once.

#include <cstdint>
#include <memory>
#include <string>

#include "game/characters/ZORActor.h"
#include "game/characters/ZORActorAgile.h"
#include "game/characters/ZORActorAgilePlayer.h"
#include "game/characters/ZORFacialAnimationControllerQy.h"
#include "game/characters/ZORSimpleActor.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORLogicHelpers.h"
#include "game/logic/ZORLogicObject.h"
#include "xq/animation/XQAnimationManager.h"
#include "xq/logic/XQLogicForChaptersForSetsCore.h"
#include "xq/logic/XQScriptFunctionParams.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/objectmanager/XQLocationTag.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQObject.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQNamedDataValue.h"
#include "xq/util/XQStrLen.h"

namespace {

// Graphic object types: simple characters 100 and 101, actors 102 to 104,
// the agile actor 105, the bird 106 and the agile player 107.
constexpr int kFirstSimpleActorType = 100;
using ZORLogicHelpers::kFirstActorType;
using ZORLogicHelpers::kLastActorType;
// The box query accepts this type and the next one as a pair, not as a range, because type 106
// lies between them and must stay out.
constexpr int kAgileActorType = 105;
constexpr int kAgilePlayerType = 107;
constexpr int kPlainActorType = 102;
// The shorter of the two mood lengths that SetFacialMood accepts. The assertion there spells the
// number out as 21, so a change here must be made there too.
constexpr std::int32_t kShortMoodLength = 21;
// The flag with which the lip-sync animations are cached.
constexpr std::int32_t kLipSyncCacheFlags = 3;

using ZORLogicHelpers::FindObject;

using ZORLogicHelpers::GraphicOf;

// Both ends of the range are inclusive, and an object without a graphic object is in no range, so
// callers can pass the pointer on unchecked.
bool InTypes(const XQObject* graphic, int first, int last) {
  return graphic && graphic->m_type >= first && graphic->m_type <= last;
}

// The character behind the logic object when its graphic object is of the
// kind: simple actors are 100..107, actors 102..107.
ZORSimpleActor* SimpleActorOf(ZORLogicObject* lob) {
  // The type number decides first and the cast then has to agree. An object whose number fits but
  // whose class does not still gives null.
  XQObject* graphic = GraphicOf(lob);
  return InTypes(graphic, kFirstSimpleActorType, kLastActorType) ? dynamic_cast<ZORSimpleActor*>(graphic)
                                                                 : nullptr;
}

// Narrower than SimpleActorOf: a graphic object of type 100 or 101 gives null here but a character
// there. Rows that touch members of ZORActor have to go through this one.
ZORActor* ActorOf(ZORLogicObject* lob) {
  XQObject* graphic = GraphicOf(lob);
  return InTypes(graphic, kFirstActorType, kLastActorType) ? dynamic_cast<ZORActor*>(graphic) : nullptr;
}

// The object of parameter 0, asserted present ("ptrLOB"); null otherwise.
ZORLogicObject* RequireObject(XQLogicObject* caller, XQExprCell* params, const char*& resolved) {
  // The assertion quotes its expression, so this variable's name is part of the reported text and
  // the tests compare against it. `resolved` receives the name the lookup ended up with, which the
  // callers put into their own messages.
  ZORLogicObject* ptrLOB = FindObject(caller, PARAM_STR(0), resolved);
  XQ_ASSERT(ptrLOB);
  // A reporter may return after a failed assertion, so null does reach the callers and they have
  // to test for it.
  return ptrLOB;
}

// The character of parameter 0 of a row that needs an actor (`needsActor`)
// or a simple actor; any other object is reported naming the function and
// the object, and null is answered.
ZORSimpleActor* RequireCharacter(XQLogicObject* caller, XQExprCell* params, const char* function,
                                 bool needsActor) {
  const char* resolved = nullptr;
  ZORLogicObject* lob = RequireObject(caller, params, resolved);
  // The assertion has already reported the missing object, so a second message about its kind
  // would be misleading.
  if (!lob) return nullptr;
  // With `needsActor` types 102 to 107 pass, without it 100 to 107. A character of type 100 is
  // therefore refused by the idle animation rows but accepted by the IK rows.
  ZORSimpleActor* character = needsActor ? ActorOf(lob) : SimpleActorOf(lob);
  if (!character) {
    const char* param = PARAM_STR(0);
    // The message shows the name as the script wrote it and then the name it resolved to. The
    // suffix turns "at least an actor" into "at least an actor simple" for the rows that are
    // content with a simple character.
    XQFatalError(__FILE__, __LINE__,
                 "%s( '%s'->'%s' ): object must be at least an actor%s to have this functionality.", function,
                 param ? param : "", resolved ? resolved : "", needsActor ? "" : " simple");
  }
  return character;
}

// The static cast holds because passing true makes RequireCharacter take its pointer from ActorOf,
// so anything but null is already a ZORActor. Passing false here would break that.
ZORActor* RequireActor(XQLogicObject* caller, XQExprCell* params, const char* function) {
  return static_cast<ZORActor*>(RequireCharacter(caller, params, function, true));
}

// Blends the face of the object to the mood; `revertTime` 0 keeps it.
void SetFacialMood(XQLogicObject* caller, XQExprCell* params, const char* function, float revertTime) {
  const char* resolved = nullptr;
  ZORLogicObject* lob = RequireObject(caller, params, resolved);
  if (!lob) return;
  // clang-format off
  XQ_ASSERT(PARAM_FLOAT(2) >= 0.0f && PARAM_FLOAT(2) <= 1.0f);
  // clang-format on
  XQObject* graphic = GraphicOf(lob);
  // Having no facial controller is an ordinary case: the row ends without a report, and before the
  // mood is looked up, so even an unknown mood name goes unnoticed on such an object.
  auto* face = graphic
                   ? dynamic_cast<ZORFacialAnimationControllerQy*>(graphic->GetDMorphAnimationController())
                   : nullptr;
  if (!face) return;
  // Looked up in the scope "mood" alone, straight in its store: nothing of
  // the store's lookup state changes, whatever the outcome.
  XQNamedDataStore* moods = XQLogicObject::GetStateVars()->GetScopeDataStore("mood");
  // The object's own name is part of the key, so a mood defined for one character is not found for
  // another. A missing "mood" scope ends in the same null as a missing mood.
  const XQNamedDataValue* mood =
      moods ? moods->GetVar(lob->GetName(), PARAM_STR(1), XQ_NDT_NO_TYPE_SET) : nullptr;
  const bool found = mood != nullptr;
  const std::int32_t numElements = mood ? mood->GetNumElements() : -1;
  const std::int32_t dataType = mood ? mood->GetType() : 0;
  if (!found) {
    XQFatalError(__FILE__, __LINE__, "%s( '%s', '%s', %f, %f ) - failed to find this mood definition.",
                 function, PARAM_STR(0), PARAM_STR(1), static_cast<double>(PARAM_FLOAT(2)),
                 static_cast<double>(PARAM_FLOAT(3)));
    return;
  }
  // The result is kept in a variable because the assertion alone does not stop the function when
  // the reporter returns. The copy loop below relies on it to stay inside `weights`.
  const bool sized = numElements == ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS || numElements == kShortMoodLength;
  // clang-format off
  XQ_ASSERT(numElements==ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS||numElements==21);
  XQ_ASSERT(dataType == XQ_NDT_FLOAT);
  // clang-format on
  if (!sized || dataType != XQ_NDT_FLOAT) return;
  // The array starts zeroed, so after a short mood of 21 values the remaining entries are 0 rather
  // than undefined.
  float weights[ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS] = {};
  for (std::int32_t i = 0; i < numElements; ++i) weights[i] = mood->GetFloat(i);
  // The element count goes along with the weights because the controller treats the two lengths
  // differently: a short mood has its first two values swapped on the face, a full one does not.
  face->SetMood(weights, numElements, PARAM_FLOAT(2), PARAM_FLOAT(3), revertTime);
}

// The bone index of the bone id on the object's model; -1 without a model.
std::int32_t BoneIndexOf(XQObject* graphic, std::int32_t boneId) {
  // The id is a name for the bone within the script, while the stare calls want its index in this
  // particular model, so the translation has to be done against the target's own model.
  XQModel* model = graphic ? graphic->GetModel() : nullptr;
  return model ? model->FindBone(boneId) : -1;
}

// Rows 126 and 169: both objects must exist; the looker must be a
// character, the target any object with a graphic object.
bool FindStare(XQLogicObject* caller, XQExprCell* params, const char* function, ZORSimpleActor*& looker,
               XQObject*& target, std::int32_t& bone) {
  // Returns true only when `looker` is a character and `bone` has been worked out. On false the
  // reason has already been reported, so callers just finish, and they must not use the outputs.
  const char* resolved = nullptr;
  ZORLogicObject* lookerLob = FindObject(caller, PARAM_STR(0), resolved);
  if (!lookerLob) {
    XQFatalError(__FILE__, __LINE__, "%s: unknown object \"%s\".", function, resolved ? resolved : "");
    return false;
  }
  const char* targetName = nullptr;
  // Both names are resolved before the looker's kind is examined, so a missing target is reported
  // ahead of a looker that is no character.
  ZORLogicObject* targetLob = FindObject(caller, PARAM_STR(1), targetName);
  if (!targetLob) {
    XQFatalError(__FILE__, __LINE__, "%s: unknown object \"%s\".", function, targetName ? targetName : "");
    return false;
  }
  looker = SimpleActorOf(lookerLob);
  if (!looker) {
    XQFatalError(__FILE__, __LINE__,
                 "%s( '%s'->'%s' ): object must be at least an actor simple to have this functionality.",
                 function, PARAM_STR(0), resolved ? resolved : "");
    return false;
  }
  target = GraphicOf(targetLob);
  // The bone belongs to the target, not to the looker. When it comes out as -1 the stare goes to
  // the target itself.
  bone = BoneIndexOf(target, PARAM_INT(2));
  return true;
}

using ZORLogicHelpers::FileExists;

// Null when there is no game logic or no player character. The rows that use it treat that as
// nothing to do, or as the answer 0, and report nothing.
ZORActorAgilePlayer* PlayerCharacter() {
  ZORLogic* logic = ZORLogicObject::GetZORLogic();
  return logic ? logic->GetPlayerCharacter() : nullptr;
}

}  // namespace

// The text checks read a parameter again after checking it; the analyzer
// cannot see that the parameter's type stays the same between the readings.
// NOLINTBEGIN(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)

int ZORLogicObject::a_facial_mood(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  SetFacialMood(caller, params, "a_facial_mood", 0.0f);
  return 1;
}

// Parameters 0 to 3 mean the same as in a_facial_mood. The fifth, parameter 4, is the time after
// which the mood reverts.
int ZORLogicObject::a_facial_mood_timer(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  SetFacialMood(caller, params, "a_facial_mood_timer", PARAM_FLOAT(4));
  return 1;
}

int ZORLogicObject::a_use_overridden_pose(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(1);
  const char* resolved = nullptr;
  ZORLogicObject* lob = FindObject(caller, PARAM_STR(0), resolved);
  // Only the core for chapters can map a tag to an animation file. With any other core `file`
  // stays null and the row reports the animation as not found.
  auto* core = dynamic_cast<XQLogicForChaptersCore*>(GetLogicCore());
  const char* file = lob && core ? core->FindAnimationFileForTag(lob, PARAM_STR(1)) : nullptr;
  if (!file) {
    XQFatalError(__FILE__, __LINE__,
                 "a_use_overridden_pose('%s'->'%s', '%s'): failed to find such an animation to use as pose.",
                 caller->GetName(), PARAM_STR(0) ? PARAM_STR(0) : "", PARAM_STR(1));
    return 1;
  }
  // The kind of the object is checked after the animation lookup, so a tag without an animation is
  // reported first and the actor check is then skipped.
  if (ZORActor* actor = RequireActor(caller, params, "a_use_overridden_pose")) {
    // The lookup gives a name without the pose extension, so a result of "sit01" is handed over as
    // "sit01.QPC". The string lives only until the call returns.
    const std::string pose = std::string(file) + ".QPC";
    actor->UseOverriddenPose(pose.c_str());
  }
  return 1;
}

int ZORLogicObject::a_use_default_pose(XQLogicObject* caller, XQExprCell* params) {
  if (ZORActor* actor = RequireActor(caller, params, "a_use_default_pose")) actor->UseDefaultPose();
  return 1;
}

// This row and its counterpart below drive one switch on the actor. A simple character is refused,
// as the switch is reached through ZORActor.
int ZORLogicObject::a_enable_idle_animations(XQLogicObject* caller, XQExprCell* params) {
  if (ZORActor* actor = RequireActor(caller, params, "a_enable_idle_animations"))
    actor->EnableIdleAnimations(true);
  return 1;
}

int ZORLogicObject::a_disable_idle_animations(XQLogicObject* caller, XQExprCell* params) {
  if (ZORActor* actor = RequireActor(caller, params, "a_disable_idle_animations"))
    actor->EnableIdleAnimations(false);
  return 1;
}

int ZORLogicObject::a_enable_engine_animations(XQLogicObject* caller, XQExprCell* params) {
  if (ZORActor* actor = RequireActor(caller, params, "a_enable_engine_animations"))
    actor->SetEngineAnimsEnabled(true);
  return 1;
}

int ZORLogicObject::a_disable_engine_animations(XQLogicObject* caller, XQExprCell* params) {
  if (ZORActor* actor = RequireActor(caller, params, "a_disable_engine_animations"))
    actor->SetEngineAnimsEnabled(false);
  return 1;
}

int ZORLogicObject::a_enable_auto_correction(XQLogicObject* caller, XQExprCell* params) {
  // Passing false lets simple characters in, since the switch is reached through ZORSimpleActor.
  // The stop-staring and IK rows do the same.
  if (ZORSimpleActor* character = RequireCharacter(caller, params, "a_enable_auto_correction", false))
    character->SetAutoCorrectionEnabled(true);
  return 1;
}

int ZORLogicObject::a_disable_auto_correction(XQLogicObject* caller, XQExprCell* params) {
  if (ZORSimpleActor* character = RequireCharacter(caller, params, "a_disable_auto_correction", false))
    character->SetAutoCorrectionEnabled(false);
  return 1;
}

int ZORLogicObject::a_stare_at_location_tag(XQLogicObject* caller, XQExprCell* params) {
  const char* resolved = nullptr;
  ZORLogicObject* lob = FindObject(caller, PARAM_STR(0), resolved);
  if (!lob) {
    XQFatalError(__FILE__, __LINE__, "a_stare_at_location_tag: unknown object \"%s\".",
                 resolved ? resolved : "");
    return 1;
  }
  // Scripts name the tag without its prefix, so "door" is searched as "LOCT_door". A null
  // parameter leaves the bare prefix.
  const std::string tagName = std::string("LOCT_") + (PARAM_STR(1) ? PARAM_STR(1) : "");
  auto* core = dynamic_cast<XQLogicForChaptersForSetsCore*>(GetLogicCore());
  XQLocationTag tag;
  // The order of the tests matters: the search runs only with a core present and a name shorter
  // than XQ_STRLEN_LARGE - 1. `tag` is filled by the search, so it may be read only after this
  // check has passed.
  if (!core || tagName.size() >= XQ_STRLEN_LARGE - 1 || !core->FindLocationTag(tagName.c_str(), tag)) {
    XQFatalError(__FILE__, __LINE__,
                 "a_stare_at_location_tag( '%s','%s', %f ) - failed to find location tag.",
                 PARAM_STR(0) ? PARAM_STR(0) : "", tagName.c_str(), static_cast<double>(PARAM_FLOAT(3)));
    return 1;
  }
  // The object is looked up a second time here to check its kind. That check comes last, so a
  // missing tag is reported even when the object could not stare anyway.
  if (ZORSimpleActor* character = RequireCharacter(caller, params, "a_stare_at_location_tag", false))
    character->StareAtLocation(tag.m_position, PARAM_FLOAT(2));
  return 1;
}

int ZORLogicObject::a_stare_at_object(XQLogicObject* caller, XQExprCell* params) {
  ZORSimpleActor* looker = nullptr;
  XQObject* target = nullptr;
  std::int32_t bone = -1;
  if (FindStare(caller, params, "a_stare_at_object", looker, target, bone))
    looker->StareAtObject(target, bone, PARAM_FLOAT(3));
  return 1;
}

// Differs from a_stare_at_object by parameter 4, the speed of the head turn in degrees: 45 becomes
// a turn rate of about 0.785 radians.
int ZORLogicObject::a_stare_at_object_speed(XQLogicObject* caller, XQExprCell* params) {
  ZORSimpleActor* looker = nullptr;
  XQObject* target = nullptr;
  std::int32_t bone = -1;
  if (FindStare(caller, params, "a_stare_at_object_speed", looker, target, bone))
    looker->StareAtObjectBone(target, bone, PARAM_FLOAT(3), PARAM_FLOAT(4));
  return 1;
}

int ZORLogicObject::a_stop_staring(XQLogicObject* caller, XQExprCell* params) {
  if (ZORSimpleActor* character = RequireCharacter(caller, params, "a_stop_staring", false))
    character->StopStaring();
  return 1;
}

int ZORLogicObject::a_is_box_push_failing(XQLogicObject* caller, XQExprCell* params) {
  const char* resolved = nullptr;
  XQObject* graphic = GraphicOf(RequireObject(caller, params, resolved));
  // Starting from false means that an object of another kind answers 0 instead of leaving the
  // caller with the result of an earlier function.
  bool failing = false;
  if (graphic && (graphic->m_type == kAgileActorType || graphic->m_type == kAgilePlayerType)) {
    if (auto* agile = dynamic_cast<ZORActorAgile*>(graphic)) failing = agile->IsPlayingBoxFail();
  }
  XQSetFunctionResult(caller, failing ? 1 : 0);
  return 1;
}

int ZORLogicObject::a_maintain_anim_looping_state(XQLogicObject* caller, XQExprCell* params) {
  // The flag is written straight into the actor, and no row here clears it again.
  if (ZORActor* actor = RequireActor(caller, params, "a_maintain_anim_looping_state"))
    actor->m_maintainAnimLoopingStateForNextAnim = 1;
  return 1;
}

namespace {

// The three IK rows differ only in the permission they pass. It is one value on the character, so
// the last row called replaces the earlier choice.
void SetIkPermission(XQLogicObject* caller, XQExprCell* params, const char* function,
                     std::uint32_t permission) {
  if (ZORSimpleActor* character = RequireCharacter(caller, params, function, false))
    character->SetProceduralModificationsPermission(permission);
}

}  // namespace

int ZORLogicObject::a_set_ik_always_on(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  SetIkPermission(caller, params, "a_set_ik_always_on", ZOR_IK_ON);
  return 1;
}

int ZORLogicObject::a_set_ik_automatic(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  SetIkPermission(caller, params, "a_set_ik_automatic", ZOR_IK_AUTO);
  return 1;
}

int ZORLogicObject::a_set_ik_always_off(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  SetIkPermission(caller, params, "a_set_ik_always_off", ZOR_IK_OFF);
  return 1;
}

int ZORLogicObject::a_lipsync_prepare(XQLogicObject* caller, XQExprCell* params) {
  const std::string path = ZORLogicCore::ConstructPathToLipSyncData(PARAM_INT(1));
  // A line without a lip-sync file is normal and ends quietly. This test also comes before the
  // speaker lookup, so an unknown speaker has no effect here either.
  if (path.empty() || !FileExists(path)) return 1;
  const char* resolved = nullptr;
  ZORLogicObject* speaker = FindObject(caller, PARAM_STR(0), resolved);
  // The bit must be set in the speaker's type: 0xF0006 & 0x20000 gives 0x20000 and passes, while
  // 0x21000C & 0x20000 gives 0 and caches nothing.
  if (!speaker || (speaker->GetType() & 0x20000) == 0) return 1;
  XQPlatform* platform = XQPlatform::GetPlatform();
  if (XQAnimationManager* animations = platform ? platform->GetAnimationManager() : nullptr)
    animations->CacheAnimation(path.c_str(), kLipSyncCacheFlags);
  return 1;
}

int ZORLogicObject::a_react_to_player(XQLogicObject* caller, XQExprCell* params) {
  const char* resolved = nullptr;
  ZORLogicObject* lob = FindObject(caller, PARAM_STR(0), resolved);
  // Two conditions must hold: the logic object's type has a walking bit and its graphic object is
  // an actor. A missing object fails the same test, so it too is reported as "not an actor".
  ZORActor* actor = lob && lob->ContainsAnyType(ZOR_LOBTYPE_WALKING) ? ActorOf(lob) : nullptr;
  if (!actor) {
    const char* param = PARAM_STR(0) ? PARAM_STR(0) : "";
    XQFatalError(__FILE__, __LINE__, "a_react_to_player( \"%s\", %s ): %s is not an actor.", param,
                 PARAM_INT(1) != 0 ? "TRUE" : "FALSE", param);
    return 1;
  }
  actor->SetReactToPlayer(PARAM_INT(1) != 0);
  return 1;
}

int ZORLogicObject::a_is_player_hanging(XQLogicObject* caller, XQExprCell* /*params*/) {
  ZORActorAgilePlayer* player = PlayerCharacter();
  // A result is set on both outcomes, so a script that asks while there is no player reads 0 and
  // not a leftover value.
  XQSetFunctionResult(caller, player && player->IsHanging() ? 1 : 0);
  return 1;
}

int ZORLogicObject::a_set_actor_fix_to_floor(XQLogicObject* caller, XQExprCell* params) {
  const char* resolved = nullptr;
  ZORLogicObject* pActorLob = FindObject(caller, PARAM_STR(0), resolved);
  XQ_ASSERT(pActorLob);
  if (!pActorLob) return 1;
  XQObject* graphic = GraphicOf(pActorLob);
  // Reporting does not end the row. An actor of another type, such as the agile 105, gets the
  // message and still has its flag changed below once the reporter returns.
  if (!graphic || graphic->m_type != kPlainActorType) {
    XQFatalError(__FILE__, __LINE__, "a_set_actor_fix_to_floor( '%s' ) - can only be used on ACTOR objects!.",
                 PARAM_STR(0) ? PARAM_STR(0) : "");
  }
  // The flag is carried on by every actor; other objects have none.
  if (ZORActor* actor = ActorOf(pActorLob)) actor->m_fixedToFloor = PARAM_INT(1) != 0 ? 1u : 0u;
  return 1;
}

// Run and creep are separate flags on the player, so this row leaves the creep permission as it
// is. The change lasts until a_allow_player_run or other code writes the flag.
int ZORLogicObject::a_disallow_player_run(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  if (ZORActorAgilePlayer* player = PlayerCharacter()) player->m_canrun = 0;
  return 1;
}

int ZORLogicObject::a_allow_player_run(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  if (ZORActorAgilePlayer* player = PlayerCharacter()) player->m_canrun = 1;
  return 1;
}

int ZORLogicObject::a_disallow_player_creep(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  if (ZORActorAgilePlayer* player = PlayerCharacter()) player->m_cancreep = 0;
  return 1;
}

int ZORLogicObject::a_allow_player_creep(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  if (ZORActorAgilePlayer* player = PlayerCharacter()) player->m_cancreep = 1;
  return 1;
}

// NOLINTEND(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)
