#pragma once
// An animation resource held by the animation manager.

#include <cstdint>

#include "xq/containers/XQString.h"

class XQAnimationInstance;
class XQModel;

/// How the animation manager keeps an animation (a 32-bit value).
enum XQAnimationCacheMode : std::int32_t {
  /// Loaded when asked for; freed once no instance references it.
  XQ_ANIMATION_ON_DEMAND = 0,
  /// Cached; may be evicted whatever its use.
  XQ_ANIMATION_CACHE = 1,
  /// Cached; evicted only when every cached animation is locked.
  XQ_ANIMATION_CACHE_LOCK = 2,
  /// Cached until it has been played.
  XQ_ANIMATION_CACHE_ONCE = 3,
};

/// A loaded, shareable animation with a duration, held by the animation
/// manager under its name (for a tagged animation: the file name, '$', the
/// tag). Saved games refer to it by that name.
///
/// Lifetime: the manager owns it, but instances and controller entries point
/// at it. Each of them holds it (`Hold`/`Release`); when the manager lets go
/// of an animation that is still held (`Discard`), the animation leaves the
/// manager's arrays at once and is destroyed when its last holder lets go.
/// Main thread only.
class XQAnimation {
 public:
  /// Name copied and hashed; never instanced (count -1); time of last use
  /// = the platform's current time.
  explicit XQAnimation(const char* name);
  /// Frees the name.
  virtual ~XQAnimation();
  XQAnimation(const XQAnimation&) = delete;
  XQAnimation& operator=(const XQAnimation&) = delete;

  /// Length in seconds.
  virtual float GetDuration() = 0;
  /// A new instance of this animation playing on the model; the caller owns it.
  virtual XQAnimationInstance* CreateInstance(XQModel* model) = 0;
  /// Clears the absolute mark.
  virtual void ClearAbsolute() { m_isAbsolute = 0; }

  /// The group of facial animations that replace each other: 0 for all.
  std::int32_t GetGroup() const { return 0; }

  /// The name the animation manager holds it by.
  const char* GetName() const { return m_name.GetText(); }
  std::uint32_t GetNameHash() const { return m_nameHash; }

  /// Takes a hold: the animation outlives the manager's release until the
  /// hold is released.
  void Hold() { ++m_holds; }
  /// Gives a hold back; destroys the animation when the manager has already
  /// let it go and this was the last hold.
  static void Release(XQAnimation* animation);
  /// The manager lets go of the animation: destroyed now when nothing holds
  /// it, else when the last hold is released.
  static void Discard(XQAnimation* animation);
  /// The number of holds (instances and controller entries).
  std::int32_t GetHolds() const { return m_holds; }

  /// -1 until the first instance is made, then the number of live instances.
  std::int32_t m_referencedByInstances = -1;
  XQAnimationCacheMode m_cacheMode = XQ_ANIMATION_ON_DEMAND;
  /// Memory size in bytes, set by the manager.
  std::uint32_t m_memorySize = 0;
  /// Time of last use (platform seconds).
  float m_timeOfLastUse = 0.0f;
  /// While not 0 the animation carries world positions.
  std::uint32_t m_isAbsolute = 0;

 private:
  XQString m_name;
  std::uint32_t m_nameHash;
  std::int32_t m_holds = 0;
  bool m_discarded = false;
};

/// The platform's current time (`XQPlatform::GetTime`).
float XQAnimationCurrentTime();
