#pragma once
// Plays animations on one model through a bounded array of entries.

#include <cstdint>

class XQAnimation;
class XQAnimationControllerEntry;
class XQAnimationInstance;
class XQModel;
class XQSaveItems;
struct XQSaveItemsReadContext;

/// An animation controller: up to a fixed number of entries, packed from
/// index 0 in the order they were added (newest last), each one animation
/// with the instance that plays it on the controller's model, known to
/// callers by a handle (from 1; 0 is none). Owns its entries. Saved in a
/// chunk "ANIMCTRL" of its own; its entries go into chunks of theirs.
/// Main thread only.
class XQAnimationController {
 public:
  /// An empty controller of the model with room for `maxNumberOfEntries`.
  XQAnimationController(XQModel* model, std::uint32_t maxNumberOfEntries);
  /// `RemoveAllEntries`, then `SetMaxEntries` (0).
  virtual ~XQAnimationController();
  XQAnimationController(const XQAnimationController&) = delete;
  XQAnimationController& operator=(const XQAnimationController&) = delete;

  /// The plain update: records the step; while paused nothing more (0).
  /// Each entry's instance advances by the step (an entry without an
  /// instance is passed over); a finished one is removed and the same index
  /// visited again. Then `OnUpdated`; 1.
  virtual int Update(float step);
  /// Puts the pose on the model; 1 when it changed something.
  virtual int Apply(XQModel* model) = 0;
  /// The list "XQAnimationController" (no parent, 20 bytes): the entry count,
  /// the load callback that rebuilds the entries, the entries' "HPA_____"
  /// chunk number, the paused flag, the handle assigner, the last time step,
  /// and a load callback that lets the restored entries hold their
  /// animations.
  virtual XQSaveItems& GetSaveItems();
  /// A new entry (`NewEntry`) of the animation, delay and looping flag,
  /// added and given its instance; its handle. No animation adds nothing
  /// and gives 0.
  virtual std::uint32_t AddAnimation(XQAnimation* animation, float delay, bool looping);
  /// `AddAnimation` (the blend time is not used here).
  virtual std::uint32_t PlayAnimation(XQAnimation* animation, float delay, float blendTime, bool looping);
  /// Gives the entry its instance: the animation's instance for the model,
  /// looping as the entry starts, started with its delay.
  virtual void CreateEntryInstance(XQAnimationControllerEntry* entry);
  /// A new empty entry bound to the controller's model.
  virtual XQAnimationControllerEntry* NewEntry();
  /// Run at the end of every update that was not paused; nothing here.
  virtual void OnUpdated() {}

  /// The animation of that name from the platform's manager, then the
  /// operation above; 0 when the manager gives none.
  std::uint32_t AddAnimation(const char* name, float delay, bool looping);
  std::uint32_t PlayAnimation(const char* name, float delay, float blendTime, bool looping);

  /// Deletes every entry and frees the array; for n > 0 a new array of n
  /// empty slots (assertion "m_entries").
  void SetMaxEntries(std::uint32_t n);
  /// Deletes every entry; count, paused flag, handle assigner and last step 0.
  void RemoveAllEntries();
  /// Asserts "m_numberOfEntries < m_maxNumberOfEntries"; the entry gets the
  /// next handle (an assigner of 0 becomes 1 first) and is appended; its
  /// index.
  std::uint32_t AddEntry(XQAnimationControllerEntry* entry);
  /// `AddEntry`, then `CreateEntryInstance`; the entry's handle. A full
  /// array refuses and deletes the entry: 0, and the entry is not touched.
  std::uint32_t AddEntryWithInstance(XQAnimationControllerEntry* entry);
  /// Asserts "i < m_numberOfEntries" and "m_entries[i]"; deletes the entry and
  /// moves the later ones down.
  void RemoveEntry(std::uint32_t i);
  /// The instance of the entry with this handle; null for 0 or none.
  XQAnimationInstance* GetInstance(std::uint32_t handle) const;
  /// The entry with this handle, or null.
  XQAnimationControllerEntry* FindEntry(std::uint32_t handle) const;
  /// When not paused: pauses every instance and the controller.
  void Pause();
  /// True when a looping instance is playing or waiting.
  bool HasActiveLoopingAnimations() const;
  /// True when a non-looping instance's status after `step` is playing or
  /// waiting.
  bool HasActiveNonLoopingAnimations(float step, float* overrun = nullptr) const;

  /// "ANIMCTRL".
  static const char* GetSaveId() { return "ANIMCTRL"; }

  /// The load callback, run right after the entry count has been read:
  /// deletes every entry and makes `m_numberOfEntries` new ones. A count above
  /// the array's capacity is refused before anything is deleted, and the
  /// count is put back to the number of entries the array holds.
  bool CreateEntriesAfterLoad(const XQSaveItemsReadContext& context);
  /// The last load callback: every restored entry holds its animation.
  bool HoldEntryAnimationsAfterLoad(const XQSaveItemsReadContext& context);

  XQModel* GetModel() const { return m_model; }
  std::uint32_t GetMaxNumberOfEntries() const { return m_maxNumberOfEntries; }
  XQAnimationControllerEntry* GetEntry(std::uint32_t i) const {
    return i < m_maxNumberOfEntries ? m_entries[i] : nullptr;
  }
  /// The newest entry that has an instance, or null.
  XQAnimationControllerEntry* GetNewestEntryWithInstance() const;

  XQAnimationControllerEntry** m_entries = nullptr;
  std::uint32_t m_numberOfEntries = 0;
  unsigned int m_paused = 0;
  /// The next entry handle to give out (handles start at 1).
  unsigned int m_handleAssigner = 0;
  float m_timeIncrementAtLastEvaluate = 0.0f;

 private:
  XQModel* m_model;
  std::uint32_t m_maxNumberOfEntries = 0;
};
