#pragma once
// The framework's animation manager: owner of every animation resource.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/QyNodePtr.h"

class XQAnimation;
class XQLogicObject;

/// Holds the game's animations; the platform creates the one manager and
/// steps it once per frame. Loading the animations themselves comes with the
/// engine's animation data; so far the manager holds none. It keeps the
/// cache of animation files: each cached file with the flags it was cached
/// with (1 "CACHE", 2 "CACHE LOCK", 3 "CACHE ONCE"; 0 is "ON DEMAND", a file
/// loaded when first asked for), names compared by their `XQHashStr`.
class XQAnimationManager {
 public:
  /// Called for each animator definition of a tagged-animation project that
  /// has no instance yet.
  using TaggedAnimationCallback = void (*)(QyNodePtr definition);

  XQAnimationManager() = default;
  virtual ~XQAnimationManager() = default;
  XQAnimationManager(const XQAnimationManager&) = delete;
  XQAnimationManager& operator=(const XQAnimationManager&) = delete;

  /// The per-frame step (the platform's frame step calls it with the frame
  /// time): frees the animations that nothing references any more. The time
  /// itself is not used. With no animations held it has nothing to do.
  void Update(float frameTime);

  /// Loads the tagged-animation project of the file and holds each animation
  /// under the file name, '$' and the animation's tag.
  virtual void LoadTaggedAnimations(const char* fileName, TaggedAnimationCallback callback,
                                    XQLogicObject* logicObject);

  /// The animation of that name, or null.
  virtual XQAnimation* GetAnimation(const char* name);

  /// The flags the file is cached with; 0 when it is not cached.
  virtual std::int32_t GetCachedFlags(const char* fileName);
  /// Takes the file out of the cached animations, or else out of the
  /// on-demand ones; nothing when it is in neither.
  virtual void RemoveAnimation(const char* fileName);
  /// Changes the flags of a cached animation; an animation that is not
  /// cached is left alone. Changing one to 0 is refused ("SetAnimationFlags(%s)
  /// cannot change a cached animation to %s - please purge animation.").
  virtual void SetAnimationFlags(const char* fileName, std::int32_t flags);
  /// Puts the file into the cache with the flags (0: on demand).
  virtual void CacheAnimation(const char* fileName, std::int32_t flags);

  /// The name of a flags value ("ON DEMAND", "CACHE", "CACHE LOCK", "CACHE
  /// ONCE"; "UNKNOWN" for any other).
  static const char* GetFlagsName(std::int32_t flags);

 private:
  struct CachedFile {
    std::string name;
    std::int32_t flags;
  };
  using Files = std::unordered_map<std::uint32_t, CachedFile>;

  // The cached and the on-demand files, by name hash.
  Files m_cached;
  Files m_onDemand;
};
