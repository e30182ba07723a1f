#pragma once
// Named groups of sound effects, each kept as a set of identical clones.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xq/audio/XQAudioEffect.h"
#include "xq/containers/XQString.h"

class XQRendererQy;

/// One effect of a pool (for one surface type): up to a maximum of identical
/// clones, the first being the prototype the audio manager made, each either
/// free or in use from `Acquire` until its `Update` finds it inactive.
class XQAudioEffectEntry {
 public:
  /// An entry of `prototype` (clone 0) and `createdNow` - 1 further clones
  /// made now ("Can't clone effect %s %d times" when one cannot be made).
  XQAudioEffectEntry(const char* name, std::unique_ptr<XQAudioEffect> prototype, std::int32_t maximum,
                     std::int32_t createdNow = 1);
  ~XQAudioEffectEntry();
  XQAudioEffectEntry(const XQAudioEffectEntry&) = delete;
  XQAudioEffectEntry& operator=(const XQAudioEffectEntry&) = delete;

  /// The first free clone (a new clone of clone 0 while fewer than the
  /// maximum exist), marked in use and given the owner id; none when all are
  /// in use.
  XQAudioEffect* Acquire(XQAudioEffectOwnerId id);
  /// The first clone in use with that owner id, or none.
  XQAudioEffect* FindPlaying(XQAudioEffectOwnerId id) const;
  /// Updates the clones in use; those no longer active become free.
  void Update(float dt);
  /// Clones in use pause, the others stop.
  void PauseAll();
  void ResumeAll();
  /// `SetGroupGain` of every clone in use.
  void SetGain(float gain);
  std::int32_t CountPlaying() const;

  const XQString& GetName() const { return m_name; }
  std::int32_t GetCreatedCount() const { return m_created; }
  std::int32_t GetMaximum() const { return m_maximum; }
  XQAudioEffect* GetClone(std::int32_t index) const {
    return m_clones[static_cast<std::size_t>(index)].get();
  }
  bool IsInUse(std::int32_t index) const { return m_inUse[static_cast<std::size_t>(index)] != 0; }

 private:
  std::int32_t m_created = 0;
  std::int32_t m_maximum;
  std::vector<std::unique_ptr<XQAudioEffect>> m_clones;
  std::vector<std::int32_t> m_inUse;
  XQString m_name;
};

/// A named group of effect entries. Main thread only.
class XQAudioEffectPool {
 public:
  /// The kinds: a plain pool and a pool of surface types.
  static constexpr std::int32_t kKindPlain = 1;
  static constexpr std::int32_t kKindSurfaceTypes = 2;
  /// Clones per effect of each kind.
  static constexpr std::int32_t kPlainClones = 5;
  static constexpr std::int32_t kSurfaceTypeClones = 24;

  XQAudioEffectPool();
  virtual ~XQAudioEffectPool();
  XQAudioEffectPool(const XQAudioEffectPool&) = delete;
  XQAudioEffectPool& operator=(const XQAudioEffectPool&) = delete;

  /// The first clone in use of (name, surface) with that owner id, or none.
  virtual XQAudioEffect* FindPlaying(const char* name, XQAudioEffectOwnerId id, std::int32_t surface) = 0;
  /// A free clone of (name, surface), or none.
  virtual XQAudioEffect* Acquire(const char* name, XQAudioEffectOwnerId id, std::int32_t surface) = 0;
  /// Loads the named effects.
  virtual void LoadEffects(const std::vector<std::string>& names) = 0;
  /// The pool's name equals `text`, without regard to case.
  virtual bool IsNamed(const char* text) const;
  /// Some entry has the name (case-insensitive).
  virtual bool HasEffect(const char* name) const;
  virtual std::int32_t GetKindFlags() const { return 0; }
  /// Clones in use over all entries.
  virtual std::int32_t CountPlaying() const;
  virtual void Update(float dt);
  /// A marker and the entry's name at each clone in use, relative to
  /// `listenerPoint`.
  virtual void DebugDraw(XQRendererQy* renderer, const XQVector3& listenerPoint);

  /// The pool keeps a copy of the name.
  void SetName(const char* name) { m_name.Assign(name ? name : ""); }
  const char* GetName() const { return m_name.GetText(); }
  void PauseAll();
  void ResumeAll();
  /// `SetGroupGain` of every clone in use.
  void SetGain(float gain);
  /// The first entry of that name (case-insensitive), or none.
  XQAudioEffectEntry* FindEntryByName(const char* name) const;

  std::int32_t GetKind() const { return m_kind; }
  std::int32_t GetClonesPerEffect() const { return m_clonesPerEffect; }
  std::int32_t GetEntryCount() const { return static_cast<std::int32_t>(m_entries.size()); }
  XQAudioEffectEntry* GetEntry(std::int32_t index) const {
    return m_entries[static_cast<std::size_t>(index)].get();
  }

 protected:
  void SetKind(std::int32_t kind, std::int32_t clonesPerEffect) {
    m_kind = kind;
    m_clonesPerEffect = clonesPerEffect;
  }
  void AddEntry(std::unique_ptr<XQAudioEffectEntry> entry) { m_entries.push_back(std::move(entry)); }

 private:
  std::int32_t m_kind = kKindPlain;
  std::int32_t m_clonesPerEffect = kPlainClones;
  std::vector<std::unique_ptr<XQAudioEffectEntry>> m_entries;
  XQString m_name;
};
