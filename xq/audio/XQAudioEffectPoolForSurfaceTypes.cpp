/*
 * Fills a pool with one entry per effect and surface type and looks entries up by both. Surface
 * types must be added before effects are loaded, since loading walks the surfaces known at that
 * moment. Each load points the shared audio manager at the surface's folder, asks it for a
 * prototype and stores the surface number beside the new entry.
 */
#include "xq/audio/XQAudioEffectPoolForSurfaceTypes.h"

#include "xq/audio/XQAudioManager.h"
#include "xq/audio/XQAudioSystem.h"
#include "xq/platform/XQPlatform.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQStringFunctions.h"

namespace {

XQAudioManager* FindAudioManager() {
  XQPlatform* platform = XQPlatform::FindPlatform();
  return platform ? platform->GetAudioSystem()->GetAudioManager() : nullptr;
}

}  // namespace

// Must happen before loading: each entry takes its maximum from the clones per effect when it is
// made.
XQAudioEffectPoolForSurfaceTypes::XQAudioEffectPoolForSurfaceTypes() {
  SetKind(kKindSurfaceTypes, kSurfaceTypeClones);
}

XQAudioEffectPoolForSurfaceTypes::~XQAudioEffectPoolForSurfaceTypes() = default;

// The surface must match exactly; there is no fallback to the empty surface at this level, here or
// in Acquire.
XQAudioEffect* XQAudioEffectPoolForSurfaceTypes::FindPlaying(const char* name, XQAudioEffectOwnerId id,
                                                             std::int32_t surface) {
  XQAudioEffectEntry* entry = FindEntry(name, surface);
  return entry ? entry->FindPlaying(id) : nullptr;
}

XQAudioEffect* XQAudioEffectPoolForSurfaceTypes::Acquire(const char* name, XQAudioEffectOwnerId id,
                                                         std::int32_t surface) {
  XQAudioEffectEntry* entry = FindEntry(name, surface);
  return entry ? entry->Acquire(id) : nullptr;
}

void XQAudioEffectPoolForSurfaceTypes::LoadEffects(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    for (std::size_t i = 0; i < m_surfaceNames.size(); ++i)
      LoadEffect(name.c_str(), m_surfaceNames[i].c_str(), m_surfaceNumbers[i]);
  }
}

// Names and numbers are parallel lists, so both grow together and a null name adds to neither.
void XQAudioEffectPoolForSurfaceTypes::AddSurfaceType(const char* name, std::int32_t number) {
  XQ_ASSERT(name);
  if (!name) return;
  m_surfaceNames.emplace_back(name);
  m_surfaceNumbers.push_back(number);
}

void XQAudioEffectPoolForSurfaceTypes::LoadEffect(const char* effectName, const char* surfaceName,
                                                  std::int32_t surfaceNumber) {
  XQAudioManager* manager = FindAudioManager();
  if (!manager) return;
  std::string directory = kSoundDirectory;
  if (surfaceName && surfaceName[0] != '\0') {
    directory += surfaceName;
    directory += '\\';
  }
  // The folder is state of the shared manager and stays set afterwards, so it is set anew before
  // each creation.
  manager->SetEffectDirectory(directory.c_str());
  std::unique_ptr<XQAudioEffect> prototype = manager->CreateEffect(effectName, 1);
  if (!prototype) return;
  AddEntry(std::make_unique<XQAudioEffectEntry>(effectName, std::move(prototype), GetClonesPerEffect()));
  // Entry i has its surface at index i. Both are added together, after the last early return, to
  // keep the lists in step.
  m_entrySurfaces.push_back(surfaceNumber);
}

XQAudioEffectEntry* XQAudioEffectPoolForSurfaceTypes::FindEntry(const char* name,
                                                                std::int32_t surface) const {
  if (!name) return nullptr;
  for (std::int32_t i = 0; i < GetEntryCount(); ++i) {
    if (m_entrySurfaces[static_cast<std::size_t>(i)] == surface &&
        XQStringsEqualNoCase(GetEntry(i)->GetName().GetText(), name))
      return GetEntry(i);
  }
  return nullptr;
}
