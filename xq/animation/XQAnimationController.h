#pragma once
// Plays animations on one model through a bounded array of entries.

#include <cstdint>

class XQAnimationControllerEntry;
class XQModel;
class XQSaveItems;
struct XQSaveItemsReadContext;

/// An animation controller: up to a fixed number of entries, each one
/// animation on the controller's model. Owns its entries. Saved in a chunk
/// "ANIMCTRL" of its own; its entries go into chunks of theirs.
class XQAnimationController {
 public:
  /// An empty controller of the model with room for `maxNumberOfEntries`.
  XQAnimationController(XQModel* model, std::uint32_t maxNumberOfEntries);
  /// Deletes every entry and frees the array.
  virtual ~XQAnimationController();
  XQAnimationController(const XQAnimationController&) = delete;
  XQAnimationController& operator=(const XQAnimationController&) = delete;

  /// Deletes every entry: the controller plays nothing.
  void RemoveAllEntries();

  /// A new empty entry bound to the controller's model.
  virtual XQAnimationControllerEntry* NewEntry();

  /// The list "XQAnimationController" (no parent, 20 bytes): the entry count,
  /// the load callback that rebuilds the entries, the entries' "HPA_____"
  /// chunk number, the paused flag, the handle assigner, the last time step.
  virtual XQSaveItems& GetSaveItems();

  /// "ANIMCTRL".
  static const char* GetSaveId() { return "ANIMCTRL"; }

  /// The load callback, run right after the entry count has been read:
  /// deletes every entry and makes `m_numberOfEntries` new ones. A count above
  /// the array's capacity is refused before anything is deleted, and the
  /// count is put back to the number of entries the array holds.
  bool CreateEntriesAfterLoad(const XQSaveItemsReadContext& context);

  XQModel* GetModel() const { return m_model; }
  std::uint32_t GetMaxNumberOfEntries() const { return m_maxNumberOfEntries; }
  XQAnimationControllerEntry* GetEntry(std::uint32_t i) const {
    return i < m_maxNumberOfEntries ? m_entries[i] : nullptr;
  }

  XQAnimationControllerEntry** m_entries;
  std::uint32_t m_numberOfEntries = 0;
  unsigned int m_paused = 0;
  /// The next entry handle to give out (handles start at 1).
  unsigned int m_handleAssigner = 1;
  float m_timeIncrementAtLastEvaluate = 0.0f;

 private:
  XQModel* m_model;
  std::uint32_t m_maxNumberOfEntries;
};
