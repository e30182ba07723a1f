#pragma once
// The resource of an animation stream: its channels' keyframe tracks.

#include <cstdint>
#include <vector>

#include "engine/core/QyResNode.h"
#include "engine/scene/QyAnimChannelStream.h"
#include "engine/scene/QyAnimKeyStreamCheck.h"

class QyByteReader;

/// The keyframe data of an animation stream; class tag "QARN", owned by the
/// animation manager. It holds one `QyAnimChannelStream` per channel stream
/// of its definition (`QyDefAnimStreamNode`), in the order of the
/// definition's channel index array; it owns them, their tracks and keys,
/// whether built in memory or decoded from a loaded block.
///
/// Stored block (little-endian; pointers are 8-byte slots given meaning by
/// the block's fix-up table):
///
/// | offset | size | content |
/// |---|---|---|
/// | 0-95 | 96 | resource-node part |
/// | 96 | 8 | the channel streams: 16 bytes each |
///
/// A channel stream: u16 track count at 0, the track array's slot at 8. A
/// track (16 bytes): u16 component at 0, u16 key count at 2, u32 type at 4,
/// the keys' slot at 8. A key: f32 time, f32 value.
///
/// The block holds no stream count: the channel streams are decoded when the
/// resource is attached to its definition (`Accept`, run by `PostCreate` once
/// the package loader has attached it), with the definition's count. Every
/// array must lie inside the block and every track and channel stream be
/// usable (`QyAnimChannelStream::Check`); otherwise the resource is refused
/// (logged by name): it holds no streams and its definition's instances do
/// nothing. As a key-stream source (`QyAnimKeyStreamCheck`) its bones are
/// its channel streams and a bone's key streams are that stream's tracks,
/// typed by the component each drives. Main thread only.
class QyResAnimStreamNode : public QyResNode, public QyAnimKeyStreamSource {
 public:
  enum StoredOffset : std::uint32_t {
    STORED_CHANNEL_STREAMS = 96,
    STORED_ANIMSTREAM_SIZE = 104,
    STORED_CHANNEL_STREAM_SIZE = 16,
    STORED_TRACK_SIZE = 16,
    STORED_KEY_SIZE = 8,
  };

  /// An object with the identity of its class's descriptor, no streams.
  QyResAnimStreamNode();

  /// Registers the class (tag "QARN", instance size 104, parent
  /// `QyNodeBase`, manager the animation manager) with a new prototype; no
  /// attributes.
  QY_DECLARE_CLASS(QyResAnimStreamNode);

  /// Refuses a stored block shorter than the resource's stored form.
  bool LoadStoredFields() override;
  /// With an owner that is an animation stream definition: `Accept` with its
  /// stream count. 1.
  int PostCreate() override;
  /// Frees the streams, then the node's release.
  void OnRelease() override;

  /// Sets streams built in memory (unchecked until `Accept`).
  void SetChannelStreams(std::vector<QyAnimChannelStream> streams);
  /// Takes the resource for a definition of `streamCount` channel streams:
  /// a loaded resource decodes its block, one built in memory checks its
  /// streams; both must hold exactly `streamCount` usable streams. A refusal
  /// is logged and drops the streams. Returns whether the resource was
  /// accepted.
  bool Accept(std::uint32_t streamCount);
  /// True once `Accept` took the resource (and until new streams are set).
  bool IsAccepted() const { return m_bAccepted; }
  /// Why the last `Accept` refused the resource; null when it did not.
  const char* GetRefusal() const { return m_pcRefusal; }

  std::uint32_t GetChannelStreamCount() const { return static_cast<std::uint32_t>(m_aStreams.size()); }
  const QyAnimChannelStream* GetChannelStreams() const { return m_aStreams.data(); }

  // --- Key streams ---------------------------------------------------------------------------

  /// The channel streams.
  std::uint32_t GetBoneCount() const override { return GetChannelStreamCount(); }
  /// The tracks of channel stream `bone`; 0 beyond the streams.
  std::uint32_t GetStreamCount(std::uint32_t bone) const override;
  /// The component the track drives; 0xFFFF for no such track.
  std::uint16_t GetStreamType(std::uint32_t bone, std::uint32_t stream) const override;
  /// The track's keys and their count; null and 0 for no such track.
  const Key* GetStreamKeys(std::uint32_t bone, std::uint32_t stream, std::uint32_t& count) const override;

 private:
  bool Refuse(const char* reason);
  // Decodes `count` channel streams of the stored block; the fault, or null.
  const char* Decode(std::uint64_t count);
  // The offset of the array a pointer slot names, when the slot has a fix-up
  // and `bytes` bytes from there lie inside the block.
  bool ArrayAt(const QyByteReader& bytes, std::uint64_t slot, std::uint64_t size, std::uint32_t& at) const;

  std::vector<QyAnimChannelStream> m_aStreams;
  bool m_bAccepted = false;
  const char* m_pcRefusal = nullptr;
};
