#pragma once
// The chunk header of a data package from which an animation stream definition is built.

#include <cstdint>
#include <vector>

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of an animation stream definition; class tag "QADH",
/// owned by the animation manager. Its own part of the stored header
/// (pointer slots are 8 bytes, related by the block's fix-up table):
///
/// | offset | size | field |
/// |---|---|---|
/// | 88 | 4 | f32 StartTime |
/// | 92 | 4 | f32 EndTime |
/// | 96 | 4 | f32 Duration |
/// | 100 | 4 | f32 LoopTime |
/// | 104 | 8 | the channel index array: one u16 animator channel per channel stream |
/// | 112 | 4 | u32 number of channel streams |
/// | 116 | 4 | u32 flags: bit 0 PlayLooped, bit 1 AutoPlay |
///
/// Loading refuses a header (no definition is built; the name and the
/// reason go to the debug output) whose channel index array has no fix-up or
/// does not fit the block. Main thread only.
class QyDefAnimHeader : public QyChunkHeaderBase {
 public:
  enum StoredOffset : std::uint32_t {
    STORED_START_TIME = 88,
    STORED_END_TIME = 92,
    STORED_DURATION = 96,
    STORED_LOOP_TIME = 100,
    STORED_CHANNEL_INDICES = 104,
    STORED_STREAM_TOTAL = 112,
    STORED_FLAGS = 116,
    STORED_ANIM_SIZE = 120,
  };

  QyDefAnimHeader() = default;

  /// Registers the header class (tag "QADH", instance size 120, manager
  /// the animation manager) with a new prototype.
  QY_DECLARE_CLASS(QyDefAnimHeader);

  /// The common head, then the stream fields (see the class comment).
  bool LoadStored(const QyNodeBase& block, std::uint32_t offset) override;
  /// Builds the `QyDefAnimStreamNode`: the common steps, then the times, the
  /// stream count, the flags and the channel index array.
  void CreateDefNode() override;

  /// Why the last `LoadStored` refused the header; null when it did not.
  const char* GetRefusal() const { return m_pcRefusal; }

 private:
  bool Refuse(const char* reason);

  float m_fStartTime = 0.0f;
  float m_fEndTime = 0.0f;
  float m_fDuration = 0.0f;
  float m_fLoopTime = 0.0f;
  std::uint32_t m_uiFlags = 0;
  std::vector<std::uint16_t> m_aChannelIndices;
  const char* m_pcRefusal = nullptr;
};
