/*
 * Turns a place name into an owner id and, where there is one, a position, and passes them on to
 * the base manager's effect calls. GetNamedPosition does the lookup; the methods ending in At use
 * its id as the owner, and the two that play an effect also place it. The class also keeps one
 * pointer for each of four pools, null whenever that pool does not exist, and the sound folders as
 * strings. The global folder is built first in the constructor, because the effect folders are set
 * from it.
 */
#include "game/audio/ZORAudioEffectManager.h"

#include <cstring>

#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "xq/audio/XQAudioEffectPoolForSurfaceTypes.h"
#include "xq/audio/XQAudioManager.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/objectmanager/XQLocationTag.h"
#include "xq/objectmanager/XQObjectManagerForSets.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQFormat.h"
#include "xq/util/XQHashStr.h"
#include "xq/util/XQStringFunctions.h"

// The place in this table is the surface number, so reordering it changes what GetSurfaceTypeIndex
// returns and what the constructor registers.
const char* const ZORAudioEffectManager::kSurfaceNames[kSurfaceCount] = {
    "surface_undefined",    "surface_carpet", "surface_stone",  "surface_wood",
    "surface_wooden_crate", "surface_wet",    "surface_gravel", "surface_metal",
    "surface_grass",        "surface_soil",   "surface_mud",
};

ZORAudioEffectManager::ZORAudioEffectManager(ZORLogic* logic) : m_pLogic(logic) {
  BuildGlobalSoundPath();
  XQAudioManager::SetEffectDirectory(m_globalSoundPath.c_str());
  XQAudioManager::SetSecondaryEffectDirectory(m_globalSoundPath.c_str());
  // The empty name is registered ahead of the table and shares number 0 with "surface_undefined".
  // Registration order and surface number therefore differ by one: "surface_stone" is the type at
  // index 3 but has number 2.
  AddSurfaceType("", 0);
  for (std::int32_t i = 0; i < kSurfaceCount; ++i) AddSurfaceType(kSurfaceNames[i], i);
}

ZORAudioEffectManager::~ZORAudioEffectManager() = default;

std::int32_t ZORAudioEffectManager::GetSurfaceTypeIndex(const char* surfaceName) {
  // Null and unknown names fall back to 0, the number of "surface_undefined", so a caller cannot
  // tell them from that surface. The comparison respects case.
  if (!surfaceName) return 0;
  for (std::int32_t i = 0; i < kSurfaceCount; ++i) {
    if (std::strcmp(kSurfaceNames[i], surfaceName) == 0) return i;
  }
  return 0;
}

XQAudioEffect* ZORAudioEffectManager::Placed(XQAudioEffect* effect, const ZORNamedPosition& at) {
  // A null effect is passed through, so the play methods can return the base result without a test
  // of their own.
  if (effect && at.positional) effect->SetPosition(at.position);
  return effect;
}

XQAudioEffect* ZORAudioEffectManager::PlayEffectAt(const char* effect, const char* position, float parameter1,
                                                   float parameter2, float dB, bool reuse) {
  // The lookup comes first because its id is the owner under which the effect is started, and
  // under which the playing and fading calls find it again.
  const ZORNamedPosition at = GetNamedPosition(position);
  return Placed(PlayEffect(effect, at.id, parameter1, parameter2, dB, reuse), at);
}

XQAudioEffect* ZORAudioEffectManager::PlaySurfaceEffectAt(const char* effect, const char* position,
                                                          std::int32_t surface, float parameter1,
                                                          float parameter2, float dB, bool reuse) {
  const ZORNamedPosition at = GetNamedPosition(position);
  return Placed(PlaySurfaceEffect(effect, at.id, surface, parameter1, parameter2, dB, reuse), at);
}

bool ZORAudioEffectManager::IsEffectPlayingAt(const char* effect, const char* position) {
  // The id alone identifies the place here; for "no_position" it is 0, which matches effects
  // started without a place.
  return IsEffectPlaying(effect, GetNamedPosition(position).id);
}

bool ZORAudioEffectManager::FadeEffectAt(const char* effect, const char* position, float dB, float seconds) {
  return FadeEffect(effect, GetNamedPosition(position).id, dB, seconds);
}

bool ZORAudioEffectManager::IsSurfaceEffectPlayingAt(const char* effect, const char* position,
                                                     std::int32_t surface) {
  return IsSurfaceEffectPlaying(effect, GetNamedPosition(position).id, surface);
}

XQAudioEffectPoolForSurfaceTypes* ZORAudioEffectManager::CreateGuiEffectPool(const XQNamedDataValue& list) {
  // Both folders are set back to the global one before the pool is built, whatever they pointed to
  // before.
  XQAudioManager::SetEffectDirectory(m_globalSoundPath.c_str());
  XQAudioManager::SetSecondaryEffectDirectory(m_globalSoundPath.c_str());
  XQ_ASSERT(0L == m_guiEffectPool);
  // Should execution go on after the assert, the existing pool is returned and its pointer is not
  // overwritten. The other create methods follow the same pattern.
  if (m_guiEffectPool) return m_guiEffectPool;
  m_guiEffectPool = CreatePoolFromNamedData(list);
  return m_guiEffectPool;
}

void ZORAudioEffectManager::DestroyGuiEffectPool() {
  if (!m_guiEffectPool) return;
  DestroyPool(m_guiEffectPool);
  // Clearing the pointer makes a second destroy do nothing and lets the next create pass its
  // assert.
  m_guiEffectPool = nullptr;
}

XQAudioEffectPoolForSurfaceTypes* ZORAudioEffectManager::CreateGlobalEffectPool(
    const XQNamedDataValue& list) {
  XQAudioManager::SetEffectDirectory(m_globalSoundPath.c_str());
  XQAudioManager::SetSecondaryEffectDirectory(m_globalSoundPath.c_str());
  XQ_ASSERT(0L == m_globalEffectPool);
  if (m_globalEffectPool) return m_globalEffectPool;
  m_globalEffectPool = CreatePoolFromNamedData(list);
  return m_globalEffectPool;
}

void ZORAudioEffectManager::DestroyGlobalEffectPool() {
  if (!m_globalEffectPool) return;
  DestroyPool(m_globalEffectPool);
  m_globalEffectPool = nullptr;
}

XQAudioEffectPoolForSurfaceTypes* ZORAudioEffectManager::CreateSetEffectPool(
    const std::vector<std::string>& names, const char* poolName) {
  // Sets the primary folder alone; the secondary one stays as it was.
  XQAudioManager::SetEffectDirectory(m_globalSoundPath.c_str());
  XQ_ASSERT(0L == m_setEffectPool);
  if (m_setEffectPool) return m_setEffectPool;
  m_setEffectPool = CreatePool(names, poolName);
  return m_setEffectPool;
}

void ZORAudioEffectManager::DestroySetEffectPool() {
  if (!m_setEffectPool) return;
  DestroyPool(m_setEffectPool);
  m_setEffectPool = nullptr;
}

XQAudioEffectPoolForSurfaceTypes* ZORAudioEffectManager::CreateSurfaceRelativeEffectPool(
    const XQNamedDataValue& list, std::int32_t /*first*/, std::int32_t /*second*/) {
  // Neither effect folder is touched here, so the pool is built with whichever folders are
  // current.
  XQ_ASSERT(0L == m_surfaceRelativeEffectPool);
  if (m_surfaceRelativeEffectPool) return m_surfaceRelativeEffectPool;
  m_surfaceRelativeEffectPool = CreatePoolFromNamedData(list);
  return m_surfaceRelativeEffectPool;
}

void ZORAudioEffectManager::DestroySurfaceRelativeEffectPool() {
  if (!m_surfaceRelativeEffectPool) return;
  DestroyPool(m_surfaceRelativeEffectPool);
  m_surfaceRelativeEffectPool = nullptr;
}

void ZORAudioEffectManager::BuildSoundPath(const char* section, const char* set) {
  char path[kMaxSoundPath];
  // Each part brings its own slash, so leaving one out does not double the separator: a null
  // section with the set "church" gives "data/church/sound/".
  XQFormat(path, sizeof path, "data/%s%s%s%ssound/", section ? section : "", section ? "/" : "",
           set ? set : "", set ? "/" : "");
  m_setSoundPath = path;
}

void ZORAudioEffectManager::BuildGlobalSoundPath() {
  char path[kMaxSoundPath];
  XQFormat(path, sizeof path, "%s", "data/global/sound/");
  m_globalSoundPath = path;
}

ZORNamedPosition ZORAudioEffectManager::GetNamedPosition(const char* name) {
  ZORNamedPosition at;
  // The default place has id 0 and no position, which is also the answer for a null name.
  if (!name || XQStringsEqualNoCase(name, "no_position")) return at;
  if (XQLogicCore* core = m_pLogic ? m_pLogic->GetCore() : nullptr) {
    // Objects are tried before tags, so an object hides a location tag of the same name.
    if (XQLogicObject* object = core->GetLogicObjectByName(name)) {
      // The object's address serves as the id, so it identifies the place for as long as that
      // object lives.
      at.id = reinterpret_cast<XQAudioEffectOwnerId>(object);
      auto* placed = dynamic_cast<XQLogicForChaptersForSetsObject*>(object);
      // An object of another type, without the position bit or without a graphics object keeps its
      // id but gets no position. It still ends the search, so its effects are owned yet not
      // placed.
      if (placed && placed->ContainsType(XQ_LFCFS_TYPE_BIT_WITH_POSITION) && placed->GetGraphicsObject()) {
        at.positional = true;
        at.position = placed->GetPosition();
      }
      return at;
    }
  }
  char tagName[kMaxSoundPath];
  XQFormat(tagName, sizeof tagName, "%s%s", "LOCT_", name);
  XQLocationTag tag;
  ZORLogicCore* core =
      m_pLogic && m_pLogic->GetObjectManager()->HasSetData() ? m_pLogic->GetZORCore() : nullptr;
  if (core && core->FindLocationTag(tagName, tag)) {
    // The tag is a local here, so its address could not serve as a lasting id. Hashing its name
    // gives the same id on each lookup.
    at.id = XQHashStr::Hash(tag.m_name.c_str());
    at.positional = true;
    at.position = tag.m_position;
    return at;
  }
  XQFatalError(__FILE__, __LINE__, "(%s) is neither an object nor a location tag.", name);
  // If the fatal call returns, the caller gets the default place and the effect plays without a
  // position.
  return at;
}
