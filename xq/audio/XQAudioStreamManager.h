#pragma once
// Keeps named streams ready for a cue system.

#include <cstdint>
#include <memory>
#include <vector>

class XQAudioStream;

/// A fixed number of named streams: a stream is prepared (made through the
/// audio manager's `CreateStream`) ahead of use, counted once per
/// preparation, checked out by the cue that plays it, checked back in when
/// the cue is done, and freed once idle long enough (the prepared idle time
/// while a preparation is outstanding, else the idle time). Entries in use
/// stand at the front of the list. Streams are deleted one update after
/// they leave the list. Main thread only.
class XQAudioStreamManager {
 public:
  /// One entry of the list.
  struct Entry {
    std::unique_ptr<XQAudioStream> stream;
    bool checkedOut = false;
    float idleTime = 0.0f;
    std::int32_t referenceCount = 0;
    std::uint32_t nameHash = 0;
  };

  /// Asserts "maxStreams > 0" and "maxIdleTime >= 0.0f".
  XQAudioStreamManager(std::int32_t maxStreams, float maxIdleTime, float preparedIdleTime);
  ~XQAudioStreamManager();
  XQAudioStreamManager(const XQAudioStreamManager&) = delete;
  XQAudioStreamManager& operator=(const XQAudioStreamManager&) = delete;

  /// A name already in the list gains a reference; otherwise a new stream
  /// of `fileName` is made in a free entry, or in the idlest entry not
  /// checked out when the list is full. With none, the message "The Audio
  /// Stream Manager has run out of space for new streams" (no stream).
  void Prepare(const char* name, const char* fileName, std::int32_t a, std::int32_t b, std::int32_t c,
               std::int32_t layers, std::int32_t category);
  /// The stream of the name, marked checked out; none for a name never
  /// prepared, a stream already checked out or one whose preparations have
  /// all been undone (the cue system then prepares it again).
  XQAudioStream* CheckOut(const char* name);
  /// Gives a stream back: paused, no longer checked out, one reference
  /// fewer. A stream still playing is refused and stays checked out.
  void CheckIn(XQAudioStream* stream);
  /// Undoes one preparation of the name; false when no entry has it or its
  /// preparations are all undone already, the one a checked-out stream's
  /// cue holds staying with it (nothing changes then).
  bool Release(const char* name);
  /// Updates the streams not checked out, frees the idle ones and deletes
  /// the streams freed before.
  void Update(float dt);
  /// Frees every stream (closed, deleted at the next update).
  void FreeAll();
  /// The gain given to streams made from now on.
  void SetInitialGain(float gain) { m_initialGain = gain; }
  float GetInitialGain() const { return m_initialGain; }

  std::int32_t GetListSize() const { return m_listSize; }
  std::int32_t GetElementCount() const { return m_elementCount; }
  /// Entry i (i below the list size).
  const Entry& GetEntry(std::int32_t i) const { return m_streamList[static_cast<std::size_t>(i)]; }
  /// The index of the entry of the name, -1 when none.
  std::int32_t FindIndex(const char* name) const;
  std::size_t GetWaitingDeletionCount() const { return m_toDelete.size(); }

 private:
  void RemoveEntry(std::int32_t index);
  static void ResetEntry(Entry& entry);

  std::vector<Entry> m_streamList;
  std::int32_t m_listSize;
  std::int32_t m_elementCount = 0;
  float m_preparedIdleTime;
  float m_maxIdleTime;
  std::vector<std::unique_ptr<XQAudioStream>> m_toDelete;
  float m_initialGain = 1.0f;
};
