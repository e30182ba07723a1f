/*
 * Lets a scene script pause by calling the same function again: a wait answers 2 until its time
 * has come and then 1. What must survive between calls is one flag word in the owner and the
 * target time kept here. The timed waits and Yield share that flag, but only a finished wait
 * clears it, so a wait called after a Yield tests the target already stored.
 */
#include "xq/logic/XQLogicForChaptersObjectSceneManager.h"

#include "xq/audio/XQAudioManager.h"
#include "xq/audio/XQAudioSystem.h"
#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicClock.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/platform/XQPlatform.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveItemsT.h"

namespace {

// How far ahead a wait target must lie for the wait to begin at all.
constexpr float kWaitMargin = 0.000001f;
// Audio-synced waits end this much later, less the audio manager's latency.
constexpr double kAudioSyncDelay = 0.19;

}  // namespace

XQSaveItems& XQLogicForChaptersObjectSceneManager::GetSaveItems() {
  using Items = XQSaveItemsT<XQLogicForChaptersObjectSceneManager>;
  static Items items(&XQLogicObjectBase::GetBaseSaveItems(), "XQLogicForChaptersObjectSceneManager");
  // The list is static and serves every instance, so its item is added only once.
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeAbsTime32>(&XQLogicForChaptersObjectSceneManager::m_sceneTimeToWaitUntil,
                                              "m_sceneTimeToWaitUntil", -1);
  }
  return items;
}

std::int32_t& XQLogicForChaptersObjectSceneManager::WaitFlag() const {
  return GetOwnerLogicObject()->m_interruptibleCallState[0];
}

int XQLogicForChaptersObjectSceneManager::WaitUntilSceneTime(float t) {
  std::int32_t& flag = WaitFlag();
  const float now = XQCurrentLogicClock();
  if (flag == 0) {
    const float start = GetOwnerLogicObject()->GetSceneStartTime();
    // With the scene started at 10 and the clock at 11, a t of 2 leaves 1 second, so the target
    // becomes 12.
    if (t - (now - start) > kWaitMargin) {
      m_sceneTimeToWaitUntil = start + t;
      flag = 1;
      return 2;
    }
    return 1;
  }
  // While the flag is set, t is not looked at: a different argument changes nothing until the flag
  // is cleared.
  if (now >= m_sceneTimeToWaitUntil) {
    flag = 0;
    return 1;
  }
  return 2;
}

int XQLogicForChaptersObjectSceneManager::WaitUntilSceneTimeAudioSynced(float t) {
  XQAudioManager* ptrAudioManager = XQPlatform::GetPlatform()->GetAudioSystem()->GetAudioManager();
  XQ_ASSERT(ptrAudioManager);
  const double latency = ptrAudioManager ? ptrAudioManager->GetLatency() : XQAudioManager::kDefaultLatency;
  return WaitUntilSceneTime(static_cast<float>(static_cast<double>(t) + kAudioSyncDelay - latency));
}

int XQLogicForChaptersObjectSceneManager::Yield() {
  std::int32_t& flag = WaitFlag();
  if (flag != 0) return 1;
  flag = 1;
  return 2;
}

void XQLogicForChaptersObjectSceneManager::SetWaitTarget(float x) {
  m_sceneTimeToWaitUntil = XQCurrentLogicClock() - x;
}

void XQLogicForChaptersObjectSceneManager::SetSceneEntry(XQSceneEntry* ptrSceneEntry) {
  XQ_ASSERT(ptrSceneEntry);
  // If the reporter returns, a null entry leaves the earlier binding as it was.
  if (!ptrSceneEntry) return;
  m_ptrSceneEntry = ptrSceneEntry;
}

XQSceneEntry* XQLogicForChaptersObjectSceneManager::GetSceneEntry() const {
  XQ_ASSERT(m_ptrSceneEntry);
  return m_ptrSceneEntry;
}
