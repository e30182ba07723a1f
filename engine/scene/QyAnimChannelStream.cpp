/*
 * Looks for the first fault in this order: the number of tracks, each track on its own, then the
 * key counts of the rotation tracks.
 */
#include "engine/scene/QyAnimChannelStream.h"

const char* QyAnimChannelStream::Check() const {
  if (m_aTracks.size() > 0xFFFF) return "a channel stream has more tracks than its count can hold";
  for (const QyAnimTrack& track : m_aTracks) {
    if (const char* fault = track.Check()) return fault;
  }
  if (IsTransform()) {
    // A transform stream has at least five tracks, so indices 0 to 3 exist.
    for (std::size_t j = 1; j < 4; ++j) {
      if (m_aTracks[j].GetKeyCount() < m_aTracks[0].GetKeyCount())
        return "a rotation track has fewer keys than the first";
    }
  }
  return nullptr;
}
