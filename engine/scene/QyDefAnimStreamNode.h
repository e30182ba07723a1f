#pragma once
// The definition of an animation stream.

#include <cstdint>
#include <vector>

#include "engine/core/QyDefNode.h"

class QyResAnimStreamNode;

/// Bits of an animation stream definition's flags (`m_uiFlags`).
enum : std::uint32_t {
  QY_ANIMSTREAMDEF_PLAYLOOPED = 0x1,
  QY_ANIMSTREAMDEF_AUTOPLAY = 0x2,
};

/// The definition of an animation stream; class tag "QADN", owned by the
/// animation manager. It carries the play settings (StartTime, EndTime,
/// Duration and LoopTime in seconds; LoopTime is carried, not used by
/// playback), the flags and, per channel stream, the animator channel it
/// drives (the channel index array, owned). Its resource, a
/// `QyResAnimStreamNode`, holds the tracks; a data package attaches it,
/// code built in memory uses `AttachResource`.
///
/// Its instances are `QySgAnimStreamNode`s, children of the animator they
/// drive. Main thread only.
class QyDefAnimStreamNode : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefAnimStreamNode();

  /// Registers the class (tag "QADN", instance size 216, parent
  /// `QyDefNode`, manager the animation manager) with a new prototype. Its
  /// attributes: "StartTime", "EndTime", "Duration", "LoopTime" (f32),
  /// "AnimStreamTotal", "m_uiFlags" (u32), "PlayLooped" (bit 0), "AutoPlay"
  /// (bit 1); its editor menu "Add TimeLine" (a "QTLD" node); its icon.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefAnimStreamNode);

  /// Frees the channel index array, then the definition's release.
  void OnRelease() override;
  /// Makes a `QySgAnimStreamNode` with its per-stream arrays sized from the
  /// usable resource (none without one), runs `InitInstance`, then: time =
  /// StartTime, AutoPlay = the definition's AutoPlay, Loop = PlayLooped,
  /// Playing = (AutoPlayFromDef ? the definition's AutoPlay : AutoPlay).
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  // --- Settings ------------------------------------------------------------------------------

  void SetTimes(float startTime, float endTime, float duration, float loopTime);
  float GetStartTime() const { return m_fStartTime; }
  float GetEndTime() const { return m_fEndTime; }
  float GetDuration() const { return m_fDuration; }
  float GetLoopTime() const { return m_fLoopTime; }
  std::uint32_t GetFlags() const { return m_uiFlags; }
  void SetFlags(std::uint32_t flags) { m_uiFlags = flags; }
  bool GetPlayLooped() const { return (m_uiFlags & QY_ANIMSTREAMDEF_PLAYLOOPED) != 0; }
  bool GetAutoPlay() const { return (m_uiFlags & QY_ANIMSTREAMDEF_AUTOPLAY) != 0; }

  /// The number of channel streams (AnimStreamTotal).
  std::uint32_t GetStreamTotal() const { return m_uiStreamTotal; }
  /// Sets the channel index array; the stream count becomes its size.
  void SetChannelIndices(std::vector<std::uint16_t> indices);
  /// The animator channel of each channel stream.
  const std::vector<std::uint16_t>& GetChannelIndices() const { return m_aChannelIndices; }

  /// Attaches a resource built in memory as the package loader attaches a
  /// loaded one: `SetResource`, then the resource's `Accept` with the
  /// stream count. Returns whether the resource was accepted.
  bool AttachResource(QyResAnimStreamNode* resource);
  /// The resource when it is usable: an accepted `QyResAnimStreamNode`
  /// holding as many channel streams as the stream count, which is also the
  /// channel index array's size (the count is an attribute and may be
  /// changed by text); null otherwise.
  QyResAnimStreamNode* GetStreamResource() const;

 private:
  float m_fStartTime = 0.0f;
  float m_fEndTime = 0.0f;
  float m_fDuration = 0.0f;
  float m_fLoopTime = 0.0f;
  std::uint32_t m_uiStreamTotal = 0;
  std::vector<std::uint16_t> m_aChannelIndices;
  std::uint32_t m_uiFlags = 0;
};
