/*
 * Passes reverb settings on to the platform's audio manager. Both setters first look at the
 * application's sound switches and do nothing while these turn the reverb off. A whole record must
 * also come from another process than the last one applied, and that process id is shared by all
 * reverb objects. A single parameter neither checks nor changes it.
 */
#include "game/logic/ZORLogicObjectAudioReverb.h"

#include "game/app/ZORApplication.h"
#include "xq/audio/XQAudioManager.h"
#include "xq/audio/XQAudioSystem.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQProcess.h"
#include "xq/platform/XQPlatform.h"
#include "xq/util/XQFatalError.h"

namespace {

// The process that applied reverb properties last; never reset.
std::int32_t g_reverbOwner = -1;

XQAudioManager* AudioManager() {
  XQPlatform* platform = XQPlatform::FindPlatform();
  XQAudioSystem* audio = platform ? platform->GetAudioSystem() : nullptr;
  return audio ? audio->GetAudioManager() : nullptr;
}

}  // namespace

std::int32_t ZORLogicObjectAudioReverb::GetReverbOwner() {
  return g_reverbOwner;
}

bool ZORLogicObjectAudioReverb::IsReverbOffNow() {
  const ZORApplication* app = ZORApplication::Find();
  if (!app) return false;
  return IsReverbOff(app->GetSettings().m_sfx != 0, app->GetSettings().m_music != 0);
}

std::int32_t ZORLogicObjectAudioReverb::SetReverbProperties(const XQAudioEnvironment& properties) {
  if (IsReverbOffNow()) return 1;
  const XQProcess* process = GetOwnerLogicObject()->GetOwnerProcess();
  const std::int32_t id = process ? process->GetProcessID() : -1;
  if (id == g_reverbOwner) return 1;
  // Recorded before the manager is looked up, so the owner changes even when there is no manager
  // to take the record.
  g_reverbOwner = id;
  if (XQAudioManager* manager = AudioManager()) manager->ApplyEnvironment(properties);
  return 1;
}

std::int32_t ZORLogicObjectAudioReverb::SetReverbParameter(std::int32_t index, float value) {
  if (IsReverbOffNow()) return 1;
  if (index < 0 || index >= XQAudioEnvironment::kCount) {
    XQFatalError(__FILE__, __LINE__, "Reverb parameter index %d is out of range", static_cast<int>(index));
    // Keeps a bad index away from the manager if the fatal report returns.
    return 1;
  }
  if (XQAudioManager* manager = AudioManager()) manager->SetEnvironmentParameter(index, value);
  return 1;
}
