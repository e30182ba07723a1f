// The native script functions of id block 0x2000, which chapter-level logic
// objects offer: the bookings, beginnings, ends and waits of scene scripts,
// the waits on other objects' sync channels and the change handshake.

#include <cstring>

#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicClock.h"
#include "xq/logic/XQLogicForChaptersCore.h"
#include "xq/logic/XQLogicForChaptersObject.h"
#include "xq/logic/XQLogicForChaptersObjectSceneManager.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQSceneEntry.h"
#include "xq/logic/XQSceneManager.h"
#include "xq/logic/XQScriptFunctionParams.h"
#include "xq/util/XQFatalError.h"

namespace {
namespace XQLogicForChaptersObjectScripts {

// The caller's scene-manager part, when the caller is a scene process's
// object (type 3) and its part is one; null otherwise, reported or not.
XQLogicForChaptersObjectSceneManager* ScenePartOf(XQLogicObject* caller) {
  if (caller->GetType() != XQ_LFC_TYPE_SCENE_MANAGER) return nullptr;
  return dynamic_cast<XQLogicForChaptersObjectSceneManager*>(caller->GetTypedObject());
}

// The scene part of a caller that must be a scene process: any other caller
// is reported ("m_ptrSceneEntry") and gets null, so that nothing of its own
// typed part is read or written as a scene's.
XQLogicForChaptersObjectSceneManager* RequireScenePart(XQLogicObject* caller) {
  XQLogicForChaptersObjectSceneManager* part = ScenePartOf(caller);
  if (!part) {
    XQSceneEntry* m_ptrSceneEntry = nullptr;
    XQ_ASSERT(m_ptrSceneEntry);
  }
  return part;
}

// The scene entry of a caller that must be a scene process; null (reported)
// for any other caller or an unbound part.
XQSceneEntry* RequireSceneEntry(XQLogicObject* caller) {
  XQLogicForChaptersObjectSceneManager* part = RequireScenePart(caller);
  return part ? part->GetSceneEntry() : nullptr;
}

// The caller's process gives up its scene: it keeps no code and no pending
// call and waits to be given code again. The call stays "pending" for the
// dispatcher (the process has no call left), so the turn ends at once.
int AbandonScene(XQLogicObject* caller) {
  XQProcess* process = caller->GetOwnerProcess();
  process->ClearCode();
  process->SetStatus(RS_RUNNABLE);
  return 2;
}

// After a sync wait: a scene caller's clock restarts, with its wait target at
// the moment the awaited channel was cleared.
void RestartSceneClock(XQLogicObject* caller, const XQLogicObject& awaited, std::uint32_t mask) {
  XQLogicForChaptersObjectSceneManager* part = ScenePartOf(caller);
  if (!part) return;
  const float clock = XQCurrentLogicClock();
  caller->SetSceneStartTime(clock);
  const std::int32_t channel = XQSyncChannels::GetChannelIndex(mask);
  part->m_sceneTimeToWaitUntil = clock - awaited.GetSyncChannels().GetChannelTime(channel);
}

int Fatal(const char* message) {
  XQFatalError(__FILE__, __LINE__, "%s", message);
  return 1;
}

// The text checks read a parameter again after checking it; the analyzer
// cannot see that the parameter's type stays the same between the readings
// and reports a null text that cannot occur.
// NOLINTBEGIN(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)
int BookObject(XQLogicObject* caller, XQExprCell* params) {
  XQSceneEntry* entry = RequireSceneEntry(caller);
  if (!entry) return 1;
  CHECK_PARAM_STR(0);
  entry->AddBooking(PARAM_STR(0), PARAM_INT(1));
  return 1;
}

// A scene whose objects cannot all be had is abandoned in the same logic
// step: the scene manager finishes its entry, the objects keep their status.
int BeginScene(XQLogicObject* caller, XQExprCell*) {
  XQSceneEntry* entry = RequireSceneEntry(caller);
  if (!entry) return 1;
  if (entry->TryBegin()) return 1;
  return AbandonScene(caller);
}

int BringIntoScene(XQLogicObject* caller, XQExprCell* params) {
  XQSceneEntry* entry = RequireSceneEntry(caller);
  if (!entry) return 1;
  CHECK_PARAM_STR(0);
  entry->DoBookings(PARAM_STR(0));
  return 1;
}

int EndScene(XQLogicObject* caller, XQExprCell*) {
  if (!RequireSceneEntry(caller)) return 1;
  return AbandonScene(caller);
}

int ReleaseFromScene(XQLogicObject* caller, XQExprCell* params) {
  XQSceneEntry* entry = RequireSceneEntry(caller);
  if (!entry) return 1;
  CHECK_PARAM_STR(0);
  entry->ReleaseObjectFromScene(PARAM_STR(0), true);
  return 1;
}

int SpawnScene(XQLogicObject*, XQExprCell*) {
  XQFatalError(__FILE__, __LINE__, "%s: invalid function.", "XQLogicForChaptersObject::a_spawn_scene");
  return 1;
}

// May stop the caller's own scene: its process then has no code, and the
// script machine ends the turn after this call completes.
int StopScene(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  auto* core = dynamic_cast<XQLogicForChaptersCore*>(XQLogicObject::GetLogicCore());
  XQ_ASSERT(core);
  if (!core) return 1;
  if (XQSceneManager* manager = core->GetSceneManager()) manager->StopScene(PARAM_STR(0));
  return 1;
}

int ReturnToBooking(XQLogicObject* caller, XQExprCell* params) {
  XQSceneEntry* entry = RequireSceneEntry(caller);
  if (!entry) return 1;
  entry->ReleaseObjectFromScene(PARAM_STR(0), false);
  return 1;
}
// NOLINTEND(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)

int EmptyFunction(XQLogicObject*, XQExprCell*) {
  return 1;
}

int WaitUntilSceneTime(XQLogicObject* caller, XQExprCell* params) {
  XQLogicForChaptersObjectSceneManager* part = RequireScenePart(caller);
  if (!part) return 1;
  return part->WaitUntilSceneTime(PARAM_FLOAT(0));
}

// Any caller's scene clock restarts; only a scene process has a wait target.
int ResetSceneTime(XQLogicObject* caller, XQExprCell*) {
  const float clock = XQCurrentLogicClock();
  caller->SetSceneStartTime(clock);
  if (XQLogicForChaptersObjectSceneManager* part = ScenePartOf(caller)) part->m_sceneTimeToWaitUntil = clock;
  return 1;
}

int WaitForSyncChannel(XQLogicObject* caller, XQExprCell* params) {
  const XQLogicObject* object = XQFindParamObject(caller, params, 0);
  if (!object) return 1;
  const auto mask = static_cast<std::uint32_t>(PARAM_INT(1));
  if (object->GetSyncChannels().GetMainChannelMask() & mask) return 2;
  RestartSceneClock(caller, *object, mask);
  return 1;
}

int WaitForSyncBits(XQLogicObject* caller, XQExprCell* params) {
  const XQLogicObject* object = XQFindParamObject(caller, params, 0);
  if (!object) return 1;
  const auto mask = static_cast<std::uint32_t>(PARAM_INT(1));
  if (object->GetSyncChannels().Test(mask, static_cast<std::uint32_t>(PARAM_INT(2)))) return 2;
  RestartSceneClock(caller, *object, mask);
  return 1;
}

int WaitUntilSceneTimeAudioSynced(XQLogicObject* caller, XQExprCell* params) {
  XQLogicForChaptersObjectSceneManager* part = RequireScenePart(caller);
  if (!part) return 1;
  return part->WaitUntilSceneTimeAudioSynced(PARAM_FLOAT(0));
}

int ReadyForChange(XQLogicObject* caller, XQExprCell*) {
  auto* object = dynamic_cast<XQLogicForChaptersObject*>(caller);
  XQ_ASSERT(object);
  if (object) object->SetReadyFlag(1);
  return 1;
}

int SceneYield(XQLogicObject* caller, XQExprCell*) {
  XQLogicForChaptersObjectSceneManager* part = RequireScenePart(caller);
  if (!part) return 1;
  return part->Yield();
}

int MissingFunction1(XQLogicObject*, XQExprCell*) {
  return Fatal("a_missing_xqlogicforchapters_function1() called - scripts out-of-sync with engine?");
}
int MissingFunction2(XQLogicObject*, XQExprCell*) {
  return Fatal("a_missing_xqlogicforchapters_function2() called - scripts out-of-sync with engine?");
}
int MissingFunction3(XQLogicObject*, XQExprCell*) {
  return Fatal("a_missing_xqlogicforchapters_function3() called - scripts out-of-sync with engine?");
}

// Ids without a function report like an id that no level owns.
constexpr auto& kNone = XQLogicObject::NotImplementedScriptFunction;

constexpr auto kFunctions =
    XQMakeScriptTable<XQLogicForChaptersObject::ms_functionTableXQLogicForChaptersObjectSize>(
        BookObject,                     // 0x2000 a_book_object
        BeginScene,                     // 0x2001 a_begin_scene
        BringIntoScene,                 // 0x2002 a_bring_into_scene
        EndScene,                       // 0x2003 a_end_scene
        ReleaseFromScene,               // 0x2004 a_release_from_scene
        SpawnScene,                     // 0x2005 a_spawn_scene
        StopScene,                      // 0x2006 a_stop_scene
        ReturnToBooking,                // 0x2007 a_return_to_booking
        kNone,                          // 0x2008
        kNone,                          // 0x2009
        kNone,                          // 0x200A
        EmptyFunction,                  // 0x200B a_empty_xqlogicforchapters_function1
        WaitUntilSceneTime,             // 0x200C a_wait_until_scene_time
        ResetSceneTime,                 // 0x200D a_reset_scene_time
        WaitForSyncChannel,             // 0x200E a_wait_for_sync_channel
        WaitForSyncBits,                // 0x200F a_wait_for_sync_bits
        WaitUntilSceneTimeAudioSynced,  // 0x2010 a_wait_until_scene_time_audio_synced
        ReadyForChange,                 // 0x2011 a_ready_for_change
        SceneYield,                     // 0x2012 a_scene_yield
        MissingFunction1,               // 0x2013 a_missing_xqlogicforchapters_function1
        MissingFunction2,               // 0x2014 a_missing_xqlogicforchapters_function2
        MissingFunction3                // 0x2015 a_missing_xqlogicforchapters_function3
    );

}  // namespace XQLogicForChaptersObjectScripts
}  // namespace

const std::array<XQScriptFunction, XQLogicForChaptersObject::ms_functionTableXQLogicForChaptersObjectSize>
    XQLogicForChaptersObject::ms_functionTableXQLogicForChaptersObject =
        XQLogicForChaptersObjectScripts::kFunctions;
