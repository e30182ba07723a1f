#pragma once
// The game's sound effects.

#include <cstdint>
#include <string>
#include <vector>

#include "xq/audio/XQAudioEffectManager.h"
#include "xq/maths/XQVector3.h"

class XQAudioEffectPoolForSurfaceTypes;
class XQNamedDataValue;
class ZORLogic;

/// Where a named effect plays: no position ("no_position"), a logic object
/// or a location tag. `id` tells the places apart (0 for no position) and
/// is the owner id of the effects played there.
struct ZORNamedPosition {
  XQAudioEffectOwnerId id = 0;
  bool positional = false;
  XQVector3 position{0.0f, 0.0f, 0.0f};
};

/// The game's effect manager: the eleven floor surfaces, the GUI, global,
/// set and surface-relative pools, the game's sound folders and effects
/// played at named positions. Made by the game application over the game
/// logic and given to the platform's audio system. Main thread only.
class ZORAudioEffectManager : public XQAudioEffectManager {
 public:
  /// The surface names, by number.
  static constexpr std::int32_t kSurfaceCount = 11;
  static const char* const kSurfaceNames[kSurfaceCount];
  /// The longest sound folder, in bytes with its terminator.
  static constexpr std::size_t kMaxSoundPath = 256;

  /// The global sound folder as both effect folders; the empty surface and
  /// the eleven floor surfaces.
  explicit ZORAudioEffectManager(ZORLogic* logic);
  ~ZORAudioEffectManager() override;

  /// The number of the floor surface of exactly that name; 0 otherwise.
  std::int32_t GetSurfaceTypeIndex(const char* surfaceName) override;

  /// The base requests with the named position as owner; a positional
  /// effect is given the position.
  virtual XQAudioEffect* PlayEffectAt(const char* effect, const char* position, float parameter1,
                                      float parameter2, float dB, bool reuse);
  virtual XQAudioEffect* PlaySurfaceEffectAt(const char* effect, const char* position, std::int32_t surface,
                                             float parameter1, float parameter2, float dB, bool reuse);
  virtual bool IsEffectPlayingAt(const char* effect, const char* position);
  virtual bool FadeEffectAt(const char* effect, const char* position, float dB, float seconds);
  virtual bool IsSurfaceEffectPlayingAt(const char* effect, const char* position, std::int32_t surface);
  /// Each pool once ("0L == m_guiEffectPool" and the like when it exists),
  /// named as the list; the destroy operations forget a pool (nothing when
  /// there is none).
  virtual XQAudioEffectPoolForSurfaceTypes* CreateGuiEffectPool(const XQNamedDataValue& list);
  virtual void DestroyGuiEffectPool();
  virtual XQAudioEffectPoolForSurfaceTypes* CreateGlobalEffectPool(const XQNamedDataValue& list);
  virtual void DestroyGlobalEffectPool();
  virtual XQAudioEffectPoolForSurfaceTypes* CreateSetEffectPool(const std::vector<std::string>& names,
                                                                const char* poolName);
  virtual void DestroySetEffectPool();
  /// The two values after the list are not used.
  virtual XQAudioEffectPoolForSurfaceTypes* CreateSurfaceRelativeEffectPool(const XQNamedDataValue& list,
                                                                            std::int32_t first,
                                                                            std::int32_t second);
  virtual void DestroySurfaceRelativeEffectPool();
  /// The set sound folder: "data/", then the section and "/" and the set and
  /// "/" (each when given), then "sound/" (cut at 255 characters).
  virtual void BuildSoundPath(const char* section, const char* set);
  /// "no_position" (any case): none. Else the logic object of the name, else
  /// the location tag "LOCT_" + name of the current set; fatal "(%s) is
  /// neither an object nor a location tag." when neither exists.
  virtual ZORNamedPosition GetNamedPosition(const char* name);
  /// The global sound folder, "data/global/sound/".
  virtual void BuildGlobalSoundPath();

  ZORLogic* GetLogic() const { return m_pLogic; }
  const char* GetSetSoundPath() const { return m_setSoundPath.c_str(); }
  const char* GetGlobalSoundPath() const { return m_globalSoundPath.c_str(); }
  XQAudioEffectPoolForSurfaceTypes* GetGuiEffectPool() const { return m_guiEffectPool; }
  XQAudioEffectPoolForSurfaceTypes* GetGlobalEffectPool() const { return m_globalEffectPool; }
  XQAudioEffectPoolForSurfaceTypes* GetSetEffectPool() const { return m_setEffectPool; }
  XQAudioEffectPoolForSurfaceTypes* GetSurfaceRelativeEffectPool() const {
    return m_surfaceRelativeEffectPool;
  }

 private:
  // Positions the effect when the place has a position; passes it on.
  static XQAudioEffect* Placed(XQAudioEffect* effect, const ZORNamedPosition& at);

  ZORLogic* m_pLogic;
  XQAudioEffectPoolForSurfaceTypes* m_guiEffectPool = nullptr;
  XQAudioEffectPoolForSurfaceTypes* m_globalEffectPool = nullptr;
  XQAudioEffectPoolForSurfaceTypes* m_setEffectPool = nullptr;
  XQAudioEffectPoolForSurfaceTypes* m_surfaceRelativeEffectPool = nullptr;
  std::string m_setSoundPath;
  std::string m_globalSoundPath;
};
