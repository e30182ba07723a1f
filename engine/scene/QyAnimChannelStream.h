#pragma once
// The tracks of one animated channel of an animation stream.

#include <cstdint>
#include <vector>

#include "engine/scene/QyAnimTrack.h"

/// One channel stream: the tracks of one animated channel, owned. A
/// transform stream has more than four tracks: tracks 0-3 are the rotation
/// quaternion x, y, z, w and share track 0's key times (track 0's governs
/// all four), tracks 4 and on are independent. A deformer stream has one
/// track, the morph weight. Main thread only.
class QyAnimChannelStream {
 public:
  QyAnimChannelStream() = default;
  explicit QyAnimChannelStream(std::vector<QyAnimTrack> tracks) : m_aTracks(std::move(tracks)) {}

  std::uint32_t GetTrackCount() const { return static_cast<std::uint32_t>(m_aTracks.size()); }
  const QyAnimTrack* GetTracks() const { return m_aTracks.data(); }
  /// More than four tracks: the rotation tracks lead.
  bool IsTransform() const { return m_aTracks.size() > 4; }

  /// Why the stream is unusable, or null when it is usable: at most 65,535
  /// tracks, each usable (`QyAnimTrack::Check`), and in a transform stream
  /// tracks 1-3 with at least track 0's key count, so that the rotation read
  /// at track 0's key indices stays inside every rotation track.
  const char* Check() const;

 private:
  std::vector<QyAnimTrack> m_aTracks;
};
