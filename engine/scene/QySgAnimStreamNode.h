#pragma once
// A playing animation stream: a child of the animator it drives.

#include <cstdint>
#include <vector>

#include "engine/core/QySgNode.h"
#include "engine/scene/QyAnimChannelState.h"

class QyDefAnimStreamNode;
class QyResAnimStreamNode;

/// The editor icon of the animation stream classes.
inline constexpr const char* QY_ANIMSTREAM_ICON = "Icons/QyAnimStreamNode.bmp";

/// Bits of a runtime animation stream's flags (`m_uiFlags`).
enum : std::uint32_t {
  /// The controller sets the time; the stream never advances it.
  QY_ANIMSTREAM_MANUAL = 0x1,
  QY_ANIMSTREAM_LOOP = 0x2,
  QY_ANIMSTREAM_PLAYING = 0x4,
  QY_ANIMSTREAM_AUTOPLAY = 0x100000,
  /// Looping follows the definition's PlayLooped instead of Loop.
  QY_ANIMSTREAM_LOOP_FROM_DEF = 0x200000,
  /// Playing at creation and reset follows the definition's AutoPlay instead
  /// of AutoPlay.
  QY_ANIMSTREAM_AUTOPLAY_FROM_DEF = 0x400000,
  /// Looping in effect, worked out each update.
  QY_ANIMSTREAM_LOOPING = 0x800000,
};

/// A runtime animation stream; class tag "QASN", owned by the animation
/// manager. Its parent is the `QySgAnimatorNode` it drives, its definition a
/// `QyDefAnimStreamNode`. Each frame it samples its tracks at its time (the
/// node's local time) and blends the samples into the animator's channel
/// states of the update frame (`OnUpdate`).
///
/// Controls, set directly by the framework: the time, the blend weight
/// (default 1), the first channel (default 0: channels below it are not
/// written, at it the translation is not written) and the flags (the
/// constructor sets LoopFromDef and AutoPlayFromDef).
///
/// Per channel stream it owns a sample state (zeroed at creation) and the
/// previous and next key index of each track; all are allocated once, when
/// the instance is made, and the per-frame path allocates nothing. Main
/// thread only.
class QySgAnimStreamNode : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgAnimStreamNode();

  /// Registers the class (tag "QASN", instance size 256, parent `QySgNode`,
  /// manager the animation manager) with a new prototype. Its attributes:
  /// "m_uiFlags" (u32), "Playing" (bit 2), "Manual" (bit 0), "Loop" (bit 1),
  /// "AutoPlay" (bit 20), "LoopFromDef" (bit 21), "AutoPlayFromDef" (bit
  /// 22); its icon.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgAnimStreamNode);

  /// Frees the per-stream arrays, then the scene node's release.
  void OnRelease() override;
  /// The scene node's reset (time 0, the reset flags with the first update
  /// due), then Playing = (AutoPlayFromDef ? the definition's AutoPlay :
  /// AutoPlay); 1.
  int Reset() override;
  /// Nothing to draw.
  void Render() override {}
  /// `OnUpdate`.
  void Update() override { OnUpdate(); }
  /// Restarts at time 0 (`Rewind`), sets Playing and the node's enabled,
  /// render and update flags; 1.
  int Trigger() override;
  /// Clears Playing and the node's enabled, render and update flags; 1.
  int StopTrigger() override;

  /// One frame of the stream; nothing when the parent is no animator or the
  /// stream has no definition or no usable resource (or arrays of another
  /// shape than its resource):
  /// 1. each channel stream i is sampled at the current time t into its
  ///    sample state (flags cleared first), for its channel c; a c beyond
  ///    the animator's channels ends the frame here (nothing applied, the
  ///    time kept). A deformer channel takes a stream of exactly one track,
  ///    a transform channel one of more than four: track 0's fraction
  ///    Slerps the quaternions of tracks 0-3 at its key indices, then
  ///    tracks 4 and on are sampled. A stream of another shape is not
  ///    sampled (its flags stay clear) and takes no part in step 3;
  /// 2. looping in effect = LoopFromDef ? PlayLooped : Loop; unless Manual,
  ///    t advances by the local delta while Playing, and once t >= EndTime
  ///    while looping it goes back by Duration (once per frame) and the key
  ///    indices are zeroed;
  /// 3. each sampled stream whose channel c is at or past the first
  ///    channel is applied to the animator's state c of the update frame:
  ///    its flags are ORed in; the first stream to write the channel this
  ///    frame (bit 20 still clear) has weight 1, later ones the blend
  ///    weight; the rotation Slerps towards the sample once, components
  ///    8-10 are skipped at the first channel, copied tracks (type 4) set
  ///    their component, the others move it by the weight.
  void OnUpdate();
  /// Time 0, Playing cleared, key indices zeroed.
  void Rewind();

  /// Sizes the per-stream arrays for `resource`'s channel streams and
  /// tracks, zeroed (none without a resource). Made once per instance.
  void AllocateStreams(const QyResAnimStreamNode* resource);

  // --- Controls -------------------------------------------------------------------------------

  float GetBlendWeight() const { return m_fBlendWeight; }
  void SetBlendWeight(float weight) { m_fBlendWeight = weight; }
  std::uint32_t GetFirstChannel() const { return m_uiFirstChannel; }
  void SetFirstChannel(std::uint32_t channel) { m_uiFirstChannel = channel; }
  std::uint32_t GetFlags() const { return m_uiFlags; }
  void SetFlags(std::uint32_t flags) { m_uiFlags = flags; }
  bool HasFlag(std::uint32_t bits) const { return (m_uiFlags & bits) == bits; }
  void SetFlag(std::uint32_t bits, bool on) { m_uiFlags = on ? (m_uiFlags | bits) : (m_uiFlags & ~bits); }

  /// The definition as an animation stream definition, or null.
  QyDefAnimStreamNode* GetStreamDefinition() const;

  // --- Sample states ---------------------------------------------------------------------------

  /// The number of channel streams the arrays were sized for.
  std::uint32_t GetStreamCount() const { return static_cast<std::uint32_t>(m_aStates.size()); }
  /// The sample state of channel stream `stream` (below the count).
  const QyAnimChannelState& GetSampleState(std::uint32_t stream) const { return m_aStates[stream]; }
  /// The previous and next key index of track `track` of channel stream
  /// `stream` (both below their counts).
  std::uint16_t GetPreviousKey(std::uint32_t stream, std::uint32_t track) const {
    return m_aCursors[stream].m_pPrevious[track];
  }
  std::uint16_t GetNextKey(std::uint32_t stream, std::uint32_t track) const {
    return m_aCursors[stream].m_pNext[track];
  }

 private:
  // The key indices of one channel stream's tracks, inside `m_aKeyIndices`.
  struct KeyCursor {
    std::uint16_t* m_pPrevious = nullptr;
    std::uint16_t* m_pNext = nullptr;
    std::uint16_t m_usTrackCount = 0;
  };

  // True when the arrays have the shape of `resource`'s streams.
  bool FitsResource(const QyResAnimStreamNode& resource) const;

  float m_fBlendWeight = 1.0f;
  std::uint32_t m_uiFirstChannel = 0;
  std::uint32_t m_uiFlags = QY_ANIMSTREAM_LOOP_FROM_DEF | QY_ANIMSTREAM_AUTOPLAY_FROM_DEF;
  std::vector<QyAnimChannelState> m_aStates;
  std::vector<KeyCursor> m_aCursors;
  // Per channel stream: its tracks' previous indices, then their next ones.
  std::vector<std::uint16_t> m_aKeyIndices;
};
