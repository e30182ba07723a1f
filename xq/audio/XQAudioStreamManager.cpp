/*
 * Keeps a fixed-size list of streams that are found by name hash and lent to one user at a time.
 * Prepare creates a stream or adds a reference, CheckOut lends it, and CheckIn or Release takes a
 * reference back. Update then ages the streams that are not on loan and removes those past their
 * limit. Used entries fill the list from index 0 up to m_elementCount and the searches look no
 * further, so a removal has to close the gap it leaves.
 */
#include "xq/audio/XQAudioStreamManager.h"

#include <cstring>

#include "xq/audio/XQAudioManager.h"
#include "xq/audio/XQAudioStream.h"
#include "xq/audio/XQAudioSystem.h"
#include "xq/platform/XQPlatform.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQHashStr.h"

XQAudioStreamManager::XQAudioStreamManager(std::int32_t maxStreams, float maxIdleTime, float preparedIdleTime)
    : m_listSize(maxStreams), m_preparedIdleTime(preparedIdleTime), m_maxIdleTime(maxIdleTime) {
  XQ_ASSERT(maxStreams > 0);
  XQ_ASSERT(maxIdleTime >= 0.0f);
  // Keeps one slot when the assertion returns; a size of -1 would otherwise become an enormous
  // unsigned count in the resize.
  if (m_listSize < 1) m_listSize = 1;
  m_streamList.resize(static_cast<std::size_t>(m_listSize));
}

XQAudioStreamManager::~XQAudioStreamManager() {
  for (Entry& entry : m_streamList) entry.stream.reset();
  m_streamList.clear();
  m_toDelete.clear();
}

// Makes an entry unused, with hash 0 standing for "no name", which FindIndex reports if it meets
// it among the used entries. A stream still held is deleted at once, so callers that want a later
// deletion move it out first.
void XQAudioStreamManager::ResetEntry(Entry& entry) {
  entry.stream.reset();
  entry.checkedOut = false;
  entry.idleTime = 0.0f;
  entry.referenceCount = 0;
  entry.nameHash = 0;
}

std::int32_t XQAudioStreamManager::FindIndex(const char* name) const {
  XQ_ASSERT(m_elementCount <= m_listSize);
  XQ_ASSERT(name);
  if (!name) return -1;
  if (std::strlen(name) == 0) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "strlen( streamName ) > 0");
    return -1;
  }
  const std::uint32_t hash = XQHashStr::Hash(name);
  for (std::int32_t i = 0; i < m_elementCount; ++i) {
    const Entry& entry = m_streamList[static_cast<std::size_t>(i)];
    if (entry.nameHash == 0)
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_streamList[i].GetHashValue()");
    if (entry.nameHash == hash) return i;
  }
  return -1;
}

void XQAudioStreamManager::Prepare(const char* name, const char* fileName, std::int32_t a, std::int32_t b,
                                   std::int32_t c, std::int32_t layers, std::int32_t category) {
  const std::int32_t found = FindIndex(name);
  if (found >= 0) {
    Entry& entry = m_streamList[static_cast<std::size_t>(found)];
    if (!entry.stream) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_audioStream");
    ++entry.referenceCount;
    return;
  }
  if (!name || !*name) return;  // refused by the look-up above
  std::int32_t index = -1;
  if (m_elementCount < m_listSize) {
    index = m_elementCount++;
  } else {
    // Starting at 0 with a strict comparison leaves out streams that have not aged since they were
    // prepared or checked in. Reference counts play no part: with idle times of 0, 1 and 2 s and
    // none on loan, the last is replaced even if it is still prepared.
    float idlest = 0.0f;
    for (std::int32_t i = 0; i < m_elementCount; ++i) {
      const Entry& entry = m_streamList[static_cast<std::size_t>(i)];
      if (!entry.checkedOut && entry.idleTime > idlest) {
        idlest = entry.idleTime;
        index = i;
      }
    }
    if (index < 0) {
      XQFatalError(__FILE__, __LINE__, "The Audio Stream Manager has run out of space for new streams");
      return;
    }
  }
  Entry& entry = m_streamList[static_cast<std::size_t>(index)];
  if (entry.checkedOut) {
    XQFatalError(__FILE__, __LINE__,
                 "Attempt to free a stream that is checked out; Nothing good will come of this");
  }
  // On a full list this deletes the replaced stream immediately, without passing through
  // m_toDelete.
  ResetEntry(entry);
  entry.nameHash = XQHashStr::Hash(name);
  XQAudioManager* manager = nullptr;
  if (XQPlatform* platform = XQPlatform::FindPlatform())
    manager = platform->GetAudioSystem()->GetAudioManager();
  if (manager) entry.stream = manager->CreateStream(fileName, a, b, c, m_initialGain, 0.0f, layers, category);
  if (!entry.stream) {
    XQFatalError(
        __FILE__, __LINE__,
        "The Audio Stream Manager could not create the stream (%s); Are you sure you know what you're doing?",
        name);
  }
  entry.referenceCount = 1;
}

XQAudioStream* XQAudioStreamManager::CheckOut(const char* name) {
  const std::int32_t index = FindIndex(name);
  if (index < 0) return nullptr;
  Entry& entry = m_streamList[static_cast<std::size_t>(index)];
  if (!entry.stream) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_audioStream");
    return nullptr;
  }
  // A stream whose preparations were all undone (its cue ended less than the
  // idle time ago) is not ready: the caller prepares it again, which counts
  // it once more, and then takes it.
  if (entry.referenceCount <= 0 || entry.checkedOut) return nullptr;
  // Update does not age a stream on loan, so its idle period starts from 0 at check-in.
  entry.idleTime = 0.0f;
  entry.checkedOut = true;
  return entry.stream.get();
}

void XQAudioStreamManager::CheckIn(XQAudioStream* stream) {
  XQ_ASSERT(stream);
  XQ_ASSERT(m_elementCount <= m_listSize);
  if (!stream) return;
  std::int32_t index = -1;
  for (std::int32_t i = 0; i < m_elementCount; ++i) {
    const Entry& entry = m_streamList[static_cast<std::size_t>(i)];
    if (!entry.stream)
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_streamList[i].GetAudioStream()");
    if (entry.stream.get() == stream) {
      index = i;
      break;
    }
  }
  if (index < 0) {
    XQFatalError(__FILE__, __LINE__,
                 "Attempt to check in an Audio Stream that is not on the Audio Stream Manager's list of "
                 "streams; You are "
                 "a very bad man");
    return;
  }
  Entry& entry = m_streamList[static_cast<std::size_t>(index)];
  if (!entry.checkedOut) {
    XQFatalError(
        __FILE__, __LINE__,
        "Attempt to check in an Audio Stream that is not checked out; Where did you get the stream pointer?");
    return;
  }
  if (stream->IsPlaying()) {
    XQFatalError(
        __FILE__, __LINE__,
        "The Audio Stream being checked in is still playing; You must not check in until you're finished "
        "with the stream!");
    return;
  }
  stream->Pause();
  entry.checkedOut = false;
  XQ_ASSERT(entry.referenceCount > 0);
  // One play uses up one preparation: after two calls of Prepare, a CheckOut and a CheckIn leave a
  // count of 1, and the longer prepared limit still applies.
  if (entry.referenceCount > 0) --entry.referenceCount;
}

bool XQAudioStreamManager::Release(const char* name) {
  const std::int32_t index = FindIndex(name);
  if (index < 0) return false;
  Entry& entry = m_streamList[static_cast<std::size_t>(index)];
  // A cue that was played without being prepared, whose name's stream sits
  // idle after an earlier play, has no preparation to undo when it is
  // dropped from the schedule: nothing to release, and no reason to end
  // the game. Nor has a stream checked out to a playing cue whose only
  // reference is that cue's own (a line said again while it plays): taking
  // it would leave the cue's check-in nothing to give back.
  if (entry.referenceCount <= (entry.checkedOut ? 1 : 0)) return false;
  // With two preparations and the stream on loan, the first Release lowers the count from 2 to 1
  // and a second one returns false.
  --entry.referenceCount;
  return true;
}

void XQAudioStreamManager::Update(float dt) {
  XQ_ASSERT(m_elementCount <= m_listSize);
  // The index advances only past an entry that stays, because RemoveEntry moves the last entry
  // into the freed slot and that one must be examined too.
  for (std::int32_t i = 0; i < m_elementCount;) {
    Entry& entry = m_streamList[static_cast<std::size_t>(i)];
    if (!entry.checkedOut) {
      if (entry.stream) entry.stream->Update(dt);
      entry.idleTime += dt;
      // The limit is chosen afresh in each update, so losing the last reference shortens it at
      // once: with limits of 3 and 0.1 s, a stream idle for 2 s goes at the next update.
      const float limit = entry.referenceCount >= 1 ? m_preparedIdleTime : m_maxIdleTime;
      if (entry.idleTime >= limit) {
        RemoveEntry(i);
        continue;
      }
    }
    ++i;
  }
  // Deletes what this pass removed along with what FreeAll queued earlier, after the loop has
  // finished with the list.
  m_toDelete.clear();
}

void XQAudioStreamManager::RemoveEntry(std::int32_t index) {
  XQ_ASSERT(m_elementCount > 0);
  XQ_ASSERT(index < m_elementCount);
  if (index < 0 || index >= m_elementCount) return;
  Entry& entry = m_streamList[static_cast<std::size_t>(index)];
  if (entry.stream) m_toDelete.push_back(std::move(entry.stream));
  ResetEntry(entry);
  --m_elementCount;
  // The last used entry fills the hole: removing index 0 of 3 puts the former entry 2 there. An
  // index from FindIndex therefore does not hold across a removal.
  if (index != m_elementCount) {
    m_streamList[static_cast<std::size_t>(index)] =
        std::move(m_streamList[static_cast<std::size_t>(m_elementCount)]);
    // Moving an entry empties only its stream pointer; the hash, count and flag are copied and
    // would linger in the unused slot.
    ResetEntry(m_streamList[static_cast<std::size_t>(m_elementCount)]);
  }
}

void XQAudioStreamManager::FreeAll() {
  // Streams on loan are taken as well, so a pointer obtained from CheckOut lasts only until the
  // next Update.
  for (Entry& entry : m_streamList) {
    if (entry.stream) {
      entry.stream->Close();
      m_toDelete.push_back(std::move(entry.stream));
    }
    ResetEntry(entry);
  }
  m_elementCount = 0;
}
