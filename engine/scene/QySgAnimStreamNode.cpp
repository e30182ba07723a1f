/*
 * Plays keyed tracks into the channel states of a parent animator. AllocateStreams must size the
 * arrays before OnUpdate can do anything, since OnUpdate gives up when their shape differs from
 * the resource. Each update first samples into the node's own states, then moves the time, then
 * blends the samples into the animator, so the pose applied belongs to the time before the
 * advance. The key indices persist between frames and are zeroed on rewind and on loop.
 */
#include "engine/scene/QySgAnimStreamNode.h"

#include <algorithm>
#include <cmath>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyFrameState.h"
#include "engine/scene/QyAnimationManager.h"
#include "engine/scene/QyDefAnimStreamNode.h"
#include "engine/scene/QyDefAnimatorNode.h"
#include "engine/scene/QyResAnimStreamNode.h"
#include "engine/scene/QySgAnimatorNode.h"

namespace {

// The flag bits of the rotation components, set when a transform stream's
// rotation is sampled.
constexpr std::uint32_t kRotationBits = 0xF;

// Components 8, 9 and 10 are the x, y and z of the translation.
bool IsTranslation(std::uint32_t component) {
  return component >= 8 && component <= 10;
}

// Keeps infinities and NaNs out of the shortcut below, so such input still goes through the full
// Slerp.
bool IsFinite(const QyQuaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// `QyQuaternion::Slerp` of `from` towards `to` by `t`, without its
// trigonometry where its weights are exactly 1 and 0: for finite
// quaternions, t = 0 gives `from` and t = 1 gives `to` on `from`'s side of
// the sphere. Both occur every frame: samples at or outside the keys, and
// every first writer of a channel.
void Slerp(QyQuaternion& from, const QyQuaternion& to, float t) {
  if ((t == 0.0f || t == 1.0f) && IsFinite(from) && IsFinite(to)) {
    if (t == 0.0f) return;
    // A negative dot product means the two lie on opposite sides of the sphere. q and -q are the
    // same rotation, so the sign is flipped: from (0, 0, 0, 1) towards (0, 0, -0.7071, -0.7071), d
    // is -0.7071 and the result is (0, 0, 0.7071, 0.7071).
    const float d = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
    from = d < 0.0f ? QyQuaternion(-to.x, -to.y, -to.z, -to.w) : to;
    return;
  }
  from.Slerp(to, t);
}

}  // namespace

QySgAnimStreamNode::QySgAnimStreamNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgAnimStreamNode, QySgNode, "QASN", 256, QyAnimationManager::Find())

void QySgAnimStreamNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_ANIMSTREAM_ICON, QY_ANIMSTREAM_ICON);
  if (!attributes) return;
  attributes->AddValue("m_uiFlags", QY_DATATYPE_U32, &m_uiFlags);
  const struct {
    const char* name;
    std::int32_t bit;
  } kBits[] = {{"Playing", 2},   {"Manual", 0},       {"Loop", 1},
               {"AutoPlay", 20}, {"LoopFromDef", 21}, {"AutoPlayFromDef", 22}};
  // Every entry addresses the same flags word and differs only in its bit, so the indices must
  // match the enum: bit 20 is 0x100000, the AutoPlay flag.
  for (const auto& flag : kBits) {
    attributes->AddValue(flag.name, QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_FLAG), &m_uiFlags)
        ->SetBitIndex(flag.bit);
  }
}

QyDefAnimStreamNode* QySgAnimStreamNode::GetStreamDefinition() const {
  return dynamic_cast<QyDefAnimStreamNode*>(GetDefinition());
}

// --- Arrays ----------------------------------------------------------------------------------------

void QySgAnimStreamNode::AllocateStreams(const QyResAnimStreamNode* resource) {
  const std::uint32_t count = resource ? resource->GetChannelStreamCount() : 0;
  std::size_t tracks = 0;
  for (std::uint32_t i = 0; i < count; ++i) tracks += resource->GetChannelStreams()[i].GetTrackCount();
  m_aStates.assign(count, QyAnimChannelState());
  // One buffer holds the key indices of all streams. It gets its final size before any cursor
  // points into it, since a later reallocation would leave the cursors dangling.
  m_aKeyIndices.assign(2 * tracks, 0);
  m_aCursors.assign(count, KeyCursor());
  std::uint16_t* at = m_aKeyIndices.data();
  for (std::uint32_t i = 0; i < count; ++i) {
    // Track counts were checked to fit 16 bits when the resource was accepted.
    const auto n = static_cast<std::uint16_t>(resource->GetChannelStreams()[i].GetTrackCount());
    // Streams of 10 and 1 tracks need 22 entries: the first has its previous indices at 0-9 and
    // its next ones at 10-19, the second uses 20 and 21.
    m_aCursors[i] = KeyCursor{at, at + n, n};
    at += 2 * std::size_t{n};
  }
}

// Guards the raw indexing in OnUpdate: the stream count and the track count of each stream must
// equal those the cursors were laid out for.
bool QySgAnimStreamNode::FitsResource(const QyResAnimStreamNode& resource) const {
  if (resource.GetChannelStreamCount() != m_aStates.size()) return false;
  const QyAnimChannelStream* streams = resource.GetChannelStreams();
  for (std::size_t i = 0; i < m_aCursors.size(); ++i) {
    if (streams[i].GetTrackCount() != m_aCursors[i].m_usTrackCount) return false;
  }
  return true;
}

// The cursors are emptied together with the index buffer they point into, and the stream count
// drops to 0.
void QySgAnimStreamNode::OnRelease() {
  m_aStates = {};
  m_aCursors = {};
  m_aKeyIndices = {};
  QySgNode::OnRelease();
}

// --- Lifecycle ----------------------------------------------------------------------------------------

void QySgAnimStreamNode::Rewind() {
  SetLocalTime(0.0f);
  SetFlag(QY_ANIMSTREAM_PLAYING, false);
  std::fill(m_aKeyIndices.begin(), m_aKeyIndices.end(), std::uint16_t{0});
}

int QySgAnimStreamNode::Trigger() {
  Rewind();
  // Must follow Rewind, which clears Playing.
  SetFlag(QY_ANIMSTREAM_PLAYING, true);
  return QySgNode::Trigger();
}

int QySgAnimStreamNode::StopTrigger() {
  SetFlag(QY_ANIMSTREAM_PLAYING, false);
  return QySgNode::StopTrigger();
}

int QySgAnimStreamNode::Reset() {
  QySgNode::Reset();
  SetLocalTime(0.0f);
  const QyDefAnimStreamNode* definition = GetStreamDefinition();
  const bool fromDefinition = HasFlag(QY_ANIMSTREAM_AUTOPLAY_FROM_DEF);
  // With AutoPlayFromDef set, a missing definition counts as no autoplay; the node's own AutoPlay
  // bit is then not consulted.
  SetFlag(QY_ANIMSTREAM_PLAYING,
          fromDefinition ? (definition && definition->GetAutoPlay()) : HasFlag(QY_ANIMSTREAM_AUTOPLAY));
  return 1;
}

// --- The frame ------------------------------------------------------------------------------------------

void QySgAnimStreamNode::OnUpdate() {
  QySgNode* parent = GetParent();
  // The class check makes the static_cast below valid; a stream under any other node does nothing
  // and keeps its time.
  if (!parent || !QyClassDesc::IsKindOf(parent->GetClassDesc(), QySgAnimatorNode::StaticClassDesc())) return;
  auto* animator = static_cast<QySgAnimatorNode*>(parent);
  const QyDefAnimStreamNode* definition = GetStreamDefinition();
  if (!definition) return;
  const QyResAnimStreamNode* resource = definition->GetStreamResource();
  if (!resource || !FitsResource(*resource)) return;

  // The channels the stream may name: those of the animator that its
  // skeleton describes and whose states exist.
  const QyDefAnimatorNode* skeleton = animator->GetAnimatorDefinition();
  QyAnimChannelState* targets = animator->GetChannelStates(QyFrameState::GetUpdateBufferIndex());
  // Stays 0 without a skeleton or without states. The first stream then leaves through the range
  // check below, so neither the null infos nor the null targets are read.
  std::uint32_t channelCount = 0;
  if (skeleton && targets) {
    channelCount = std::min<std::uint32_t>(animator->GetChannelCount(),
                                           static_cast<std::uint32_t>(skeleton->GetChannelInfos().size()));
  }
  const QyAnimChannelInfo* infos = skeleton ? skeleton->GetChannelInfos().data() : nullptr;
  const std::uint16_t* channels = definition->GetChannelIndices().data();
  const QyAnimChannelStream* streams = resource->GetChannelStreams();
  const auto count = static_cast<std::uint32_t>(m_aStates.size());

  // 1. Sampling at the current time.
  float t = GetLocalTime();
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t c = channels[i];
    // Step 3 indexes the targets without checking the upper limit again, so one channel out of
    // range has to stop the whole frame here.
    if (c >= channelCount) return;
    QyAnimChannelState& sample = m_aStates[i];
    // Cleared before the shape checks, so a skipped stream shows 0 in step 3 instead of the bits
    // of an earlier frame.
    sample.m_uiFlags = 0;
    const QyAnimTrack* tracks = streams[i].GetTracks();
    const std::uint32_t n = streams[i].GetTrackCount();
    const KeyCursor& cursor = m_aCursors[i];
    if (infos[c].m_uiFlags & QY_ANIMCHANNEL_DEFORMER) {
      if (n == 1) tracks[0].Evaluate(sample, cursor.m_pPrevious[0], cursor.m_pNext[0], t);
      continue;
    }
    if (n <= 4) continue;
    // Track 0 finds the keys for the whole rotation and returns the fraction between them. The
    // cursor entries of tracks 1-3 are not used and stay 0.
    const float f = tracks[0].Evaluate(sample, cursor.m_pPrevious[0], cursor.m_pNext[0], t);
    // Tracks 1-3 hold at least track 0's keys (checked when accepted).
    const std::uint16_t a = cursor.m_pPrevious[0];
    const std::uint16_t b = cursor.m_pNext[0];
    QyQuaternion rotation(tracks[0].GetKeys()[a].m_fValue, tracks[1].GetKeys()[a].m_fValue,
                          tracks[2].GetKeys()[a].m_fValue, tracks[3].GetKeys()[a].m_fValue);
    const QyQuaternion towards(tracks[0].GetKeys()[b].m_fValue, tracks[1].GetKeys()[b].m_fValue,
                               tracks[2].GetKeys()[b].m_fValue, tracks[3].GetKeys()[b].m_fValue);
    // With keys at 0.5 and 1.5 and t = 1.0, f is 0.5, so identity towards a 90 degree turn gives
    // 45 degrees.
    Slerp(rotation, towards, f);
    sample.m_qRotation = rotation;
    // Tracks 1-3 are never evaluated by themselves, so all four rotation bits are set here.
    sample.m_uiFlags |= kRotationBits;
    for (std::uint32_t j = 4; j < n; ++j)
      tracks[j].Evaluate(sample, cursor.m_pPrevious[j], cursor.m_pNext[j], t);
  }

  // 2. Time.
  const bool looping =
      HasFlag(QY_ANIMSTREAM_LOOP_FROM_DEF) ? definition->GetPlayLooped() : HasFlag(QY_ANIMSTREAM_LOOP);
  // Recorded for manual streams too, although their time is not wrapped.
  SetFlag(QY_ANIMSTREAM_LOOPING, looping);
  if (!HasFlag(QY_ANIMSTREAM_MANUAL)) {
    if (HasFlag(QY_ANIMSTREAM_PLAYING)) t += GetLocalDelta();
    // Tested even while paused, so a stopped looping stream past its end still steps back. With
    // end and duration 1, 0.6 + 0.6 = 1.2 becomes 0.2; an overshoot to 2.7 becomes 1.7 and needs
    // the next frame to reach 0.7.
    if (t >= definition->GetEndTime() && looping) {
      t -= definition->GetDuration();
      std::fill(m_aKeyIndices.begin(), m_aKeyIndices.end(), std::uint16_t{0});
    }
    SetLocalTime(t);
  }

  // 3. Application to the animator's states of the update frame.
  for (std::uint32_t i = 0; i < count; ++i) {
    const QyAnimChannelState& sample = m_aStates[i];
    const std::uint32_t c = channels[i];
    // A stream that was not sampled (its kind does not match its channel)
    // leaves the channel alone.
    if (sample.m_uiFlags == 0 || c < m_uiFirstChannel) continue;
    QyAnimChannelState& target = targets[c];
    // Has to be read before the next line sets the written bit, or the first writer would be
    // blended with whatever the state held.
    const float w = (target.m_uiFlags & QY_ANIMSTATE_WRITTEN) ? m_fBlendWeight : 1.0f;
    target.m_uiFlags |= sample.m_uiFlags | QY_ANIMSTATE_WRITTEN;
    const QyAnimTrack* tracks = streams[i].GetTracks();
    const std::uint32_t n = streams[i].GetTrackCount();
    bool rotated = false;
    for (std::uint32_t j = 0; j < n; ++j) {
      const std::uint32_t k = tracks[j].GetComponent();
      if (k <= 3) {
        // Tracks 0-3 share one quaternion. Without the guard a weight of 0.5 would be applied four
        // times and end 15/16 of the way to the sample.
        if (!rotated) Slerp(target.m_qRotation, sample.m_qRotation, w);
        rotated = true;
      } else if (IsTranslation(k) && c == m_uiFirstChannel) {
        // Only the values are skipped; the translation bits were already ORed into the target's
        // flags above.
        continue;
      } else if (tracks[j].IsCopied()) {
        // Copied tracks ignore the blend weight, whichever stream writes first.
        target.SetComponent(k, sample.GetComponent(k));
      } else {
        const float value = target.GetComponent(k);
        // From 2 towards a sample of 6 at weight 0.5: 2 + 0.5 * 4 = 4.
        target.SetComponent(k, value + w * (sample.GetComponent(k) - value));
      }
    }
  }
}
