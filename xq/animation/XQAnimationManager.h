#pragma once
// The framework's animation manager: owner of every animation resource.

#include <cstdint>

#include "engine/core/QyNodePtr.h"
#include "xq/animation/XQAnimation.h"

class XQLogicObject;

/// The file types the manager loads.
enum XQAnimationFileType : std::int32_t {
  /// ".QPC": an engine animation (`XQAnimationQy`).
  XQ_ANIMATION_FILE_QY = 0,
  /// ".JOVLIP": a lip-sync file (`XQAnimationKeyed`).
  XQ_ANIMATION_FILE_LIPSYNC = 1,
};

/// Owns the game's animations. An animation is loaded when first asked for
/// by name and kept in one of two arrays packed from index 0: 256 cached
/// animations, kept by their cache mode, and 128 loaded on demand. Names are
/// matched by their `XQHashStr` alone (letter case ignored). All loaded
/// animations share a budget of 36,700,160 bytes (each counts its file's
/// size); a load that would pass it evicts cached animations first, and is
/// given up when it cannot. The platform makes the one manager and steps it
/// every frame (`Update`), which frees what is no longer referenced.
///
/// An animation the manager lets go of while instances or controller
/// entries still hold it leaves the arrays and totals at once and is
/// destroyed when its last holder lets go (`XQAnimation::Discard`).
/// Main thread only.
class XQAnimationManager {
 public:
  static constexpr std::uint32_t XQ_MAX_CACHED_ANIMATIONS = 256;
  static constexpr std::uint32_t XQ_MAX_ON_DEMAND_ANIMATIONS = 128;
  /// 35 MiB.
  static constexpr std::uint64_t kMemoryBudget = 36700160;

  /// Called for every tagged animation registered: its name (file name, '$',
  /// tag), the tag and the logic object given.
  using TaggedAnimationCallback = void (*)(const char* name, const char* tag, XQLogicObject* logicObject);
  /// Called with the animator definitions of tagged-animation projects that
  /// have no instance yet (the game's cut-scene cameras).
  using CameraAnimatorCallback = void (*)(QyNodePtr definition);

  /// Empty, no camera callback.
  XQAnimationManager() = default;
  /// `PurgeAll`.
  virtual ~XQAnimationManager();
  XQAnimationManager(const XQAnimationManager&) = delete;
  XQAnimationManager& operator=(const XQAnimationManager&) = delete;

  /// The per-frame step: `PurgeUnused` (the time is not used).
  void Update(float frameTime);

  /// The loaded animation of that name (cached first, then on demand), or
  /// null.
  XQAnimation* FindAnimation(const char* name) const;
  /// The animation of that name, loaded on demand when it is not loaded; null
  /// when it cannot be loaded or the budget cannot be met. With 128 on-demand
  /// animations, "Loading animation on demand: array maximum limit exceeded
  /// %d - get programmer to increase." (128).
  virtual XQAnimation* GetAnimation(const char* name);

  /// Loads a project of tagged animations: one on-demand animation per
  /// top-level definition of the file that holds an animation stream tagged
  /// other than "NoTag", named file name, '$', tag, each sized by an equal
  /// share of the file (its size over the number of top-level definitions
  /// with a stream). A name already loaded is not built again; the tag
  /// callback runs for each all the same. The camera callback is called for
  /// each animator definition without an instance that a camera of a
  /// top-level definition hangs from. A file without streams registers
  /// nothing.
  virtual void LoadTaggedAnimations(const char* fileName, TaggedAnimationCallback callback,
                                    XQLogicObject* logicObject);

  /// The mode of the cached animation of that name; 0 when it is not cached.
  virtual std::int32_t GetAnimationFlags(const char* fileName);
  /// Deletes the animation of that name from the cached array, else from the
  /// on-demand array; nothing when it is in neither.
  virtual void RemoveAnimation(const char* fileName);
  /// Changes the mode of a cached animation (not cached: nothing). Changing
  /// one to 0 is refused ("SetAnimationFlags(%s) cannot change a cached
  /// animation to %s - please purge animation.").
  virtual void SetAnimationFlags(const char* fileName, std::int32_t flags);
  /// Puts the animation into the cached array with the mode: a cached one
  /// only changes mode; mode 0 caches nothing; a full array is "CacheAnimation():
  /// array maximum limit exceeded %d - get programmer to increase." (256). An
  /// animation loaded on demand is loaded again: the copies are independent.
  virtual void CacheAnimation(const char* fileName, std::int32_t flags);

  /// Deletes every animation; counts and totals 0.
  void PurgeAll();
  /// Deletes every cached "CACHE ONCE" animation and every on-demand
  /// animation whose instance count is 0 (never instanced, -1, stays).
  void PurgeUnused();

  /// The type by the extension of the file part (from its last dot, at most
  /// 7 characters with it, letter case ignored). Another extension is fatal
  /// ("InternalGetAnimationType -- failed to identify file type for \"%s\".
  /// Unknown extension \"%s\"."), then type 1.
  XQAnimationFileType InternalGetAnimationType(const char* fileName);

  void SetCameraAnimatorCallback(CameraAnimatorCallback callback) { m_cameraAnimatorCallback = callback; }

  /// The name of a mode ("ON DEMAND", "CACHE", "CACHE LOCK", "CACHE ONCE";
  /// "UNKNOWN" for any other).
  static const char* GetFlagsName(std::int32_t flags);

  std::uint32_t GetCachedMemory() const { return m_cachedMemory; }
  std::uint32_t GetOnDemandMemory() const { return m_onDemandMemory; }
  std::uint32_t GetNumberOfCachedAnimations() const { return m_numberOfCachedAnimations; }
  std::uint32_t GetNumberOfOnDemandAnimations() const { return m_numberOfOnDemandAnimations; }
  XQAnimation* GetCachedAnimation(std::uint32_t i) const {
    return i < m_numberOfCachedAnimations ? m_cachedAnimations[i] : nullptr;
  }
  XQAnimation* GetOnDemandAnimation(std::uint32_t i) const {
    return i < m_numberOfOnDemandAnimations ? m_onDemandAnimations[i] : nullptr;
  }

 protected:
  /// Builds the animation of a file: type 0 an `XQAnimationQy`, type 1 an
  /// `XQAnimationKeyed` over the lip-sync file read whole; null for another
  /// type or a lip-sync file that cannot be read or is malformed (a debug
  /// line names it).
  virtual XQAnimation* LoadAnimation(const char* name, XQAnimationFileType type);
  /// The size of the file as the platform's file object reports it; 0 when
  /// it does not open.
  static std::uint32_t GetFileSize(const char* name);

 private:
  // Evicts cached animations until `size` more bytes fit; false when they
  // cannot.
  bool MakeRoom(std::uint32_t size);
  // Evicts one cached animation by the eviction order; false without one.
  bool EvictOne();
  void RemoveCachedAt(std::uint32_t index);
  void RemoveOnDemandAt(std::uint32_t index);
  // Index of the name hash in an array, or -1.
  static std::int32_t IndexOf(const std::uint32_t* hashes, std::uint32_t count, std::uint32_t hash);
  void AppendOnDemand(XQAnimation* animation, std::uint32_t size);
  // The file read whole into memory, or false.
  static XQAnimation* LoadLipSync(const char* name);

  std::uint32_t m_cachedMemory = 0;
  std::uint32_t m_onDemandMemory = 0;
  CameraAnimatorCallback m_cameraAnimatorCallback = nullptr;
  XQAnimation* m_cachedAnimations[XQ_MAX_CACHED_ANIMATIONS] = {};
  std::uint32_t m_numberOfCachedAnimations = 0;
  XQAnimation* m_onDemandAnimations[XQ_MAX_ON_DEMAND_ANIMATIONS] = {};
  std::uint32_t m_numberOfOnDemandAnimations = 0;
  // The name hashes of both arrays, beside them, so that a lookup reads
  // them without touching the animations.
  std::uint32_t m_cachedHashes[XQ_MAX_CACHED_ANIMATIONS] = {};
  std::uint32_t m_onDemandHashes[XQ_MAX_ON_DEMAND_ANIMATIONS] = {};
};
