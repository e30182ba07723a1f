/*
 * Turns the stored block of an animation stream into channel streams of keyframe tracks, and
 * serves them as key streams. Loading checks just the size, because the block does not say how
 * many streams it has; `PostCreate` later takes that number from the owning definition and hands
 * it to `Accept`. `Accept` decodes a stored block or checks streams set in memory, and any fault
 * goes through `Refuse`, which leaves the node empty. The key-stream getters at the end read
 * whatever streams are held at that moment.
 */
#include "engine/scene/QyResAnimStreamNode.h"

#include <string>

#include "engine/common/QyByteReader.h"
#include "engine/common/QyDebugLine.h"
#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyAnimationManager.h"
#include "engine/scene/QyDefAnimStreamNode.h"

QyResAnimStreamNode::QyResAnimStreamNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyResAnimStreamNode, QyNodeBase, "QARN", STORED_ANIMSTREAM_SIZE, QyAnimationManager::Find())

bool QyResAnimStreamNode::LoadStoredFields() {
  return QyResNode::LoadStoredFields() && GetStoredBytes().Size() >= STORED_ANIMSTREAM_SIZE;
}

// Returns 1 even when the streams are refused; the outcome shows in `IsAccepted` and `GetRefusal`.
// Without an owner of the definition class nothing is decoded.
int QyResAnimStreamNode::PostCreate() {
  if (const auto* definition = dynamic_cast<const QyDefAnimStreamNode*>(GetOwner())) {
    Accept(definition->GetStreamTotal());
  }
  return 1;
}

void QyResAnimStreamNode::OnRelease() {
  m_aStreams = {};
  m_bAccepted = false;
  QyResNode::OnRelease();
}

// Resets the verdict along with the data, so new streams never inherit an earlier acceptance. On a
// node with a stored block the next `Accept` decodes that block again and replaces them.
void QyResAnimStreamNode::SetChannelStreams(std::vector<QyAnimChannelStream> streams) {
  m_aStreams = std::move(streams);
  m_bAccepted = false;
  m_pcRefusal = nullptr;
}

bool QyResAnimStreamNode::Refuse(const char* reason) {
  // The pointer is kept, not the text, so a reason has to outlive the node, as string literals do.
  m_pcRefusal = reason;
  m_aStreams = {};
  m_bAccepted = false;
  // The log names the owner when there is one, otherwise this node.
  const QyNodeBase* named = GetOwner() ? static_cast<const QyNodeBase*>(GetOwner()) : this;
  const char* name = named->GetName() ? named->GetName() : "NoName";
  QyDebugLine((std::string("QyResAnimStreamNode \"") + name + "\" refused: " + reason + "\n").c_str());
  return false;
}

bool QyResAnimStreamNode::Accept(std::uint32_t streamCount) {
  m_pcRefusal = nullptr;
  // Stored bytes decide the path: with a block present, streams set in memory are not consulted.
  if (GetStoredBytes().Size() > 0) {
    if (const char* fault = Decode(streamCount)) return Refuse(fault);
  } else {
    if (m_aStreams.size() != streamCount)
      return Refuse("the channel streams differ from the definition's count");
    for (const QyAnimChannelStream& stream : m_aStreams) {
      if (const char* fault = stream.Check()) return Refuse(fault);
    }
  }
  m_bAccepted = true;
  return true;
}

bool QyResAnimStreamNode::ArrayAt(const QyByteReader& bytes, std::uint64_t slot, std::uint64_t size,
                                  std::uint32_t& at) const {
  // Slots are computed in 64 bits; without this test the cast below could cut a large one down to
  // a different, valid offset.
  if (slot > 0xFFFFFFFFu) return false;
  const std::optional<std::uint32_t> target = GetRelocatedTarget(static_cast<std::uint32_t>(slot));
  if (!target || !bytes.Has(*target, size)) return false;
  at = *target;
  return true;
}

// Builds into a local list and moves it into the member at the end, so a fault halfway never
// exposes partly decoded streams.
const char* QyResAnimStreamNode::Decode(std::uint64_t count) {
  const QyByteReader bytes = GetStoredBytes();
  if (!bytes.Has(0, STORED_ANIMSTREAM_SIZE)) return "the block is shorter than the resource";
  std::vector<QyAnimChannelStream> streams;
  // With no streams the array slot is not looked at, so it needs no fix-up.
  if (count == 0) {
    m_aStreams = {};
    return nullptr;
  }
  // Sizes in 64 bits: a count from the file never wraps a size, and every
  // array lies inside the block before anything is made from it.
  std::uint32_t streamArray = 0;
  if (!ArrayAt(bytes, STORED_CHANNEL_STREAMS, count * STORED_CHANNEL_STREAM_SIZE, streamArray))
    return "the channel streams do not fit the block";
  // Reserved after the range check, so the count is already limited by the block's size.
  streams.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t stream = streamArray + i * STORED_CHANNEL_STREAM_SIZE;
    // The reads dereference without a test because `ArrayAt` has shown that the whole array lies
    // inside the block.
    const std::uint16_t trackCount = *bytes.ReadU16LE(stream);
    std::vector<QyAnimTrack> tracks;
    if (trackCount > 0) {
      std::uint32_t trackArray = 0;
      if (!ArrayAt(bytes, stream + 8, std::uint64_t{trackCount} * STORED_TRACK_SIZE, trackArray))
        return "a track array does not fit the block";
      tracks.reserve(trackCount);
      for (std::uint32_t j = 0; j < trackCount; ++j) {
        const std::uint64_t track = trackArray + std::uint64_t{j} * STORED_TRACK_SIZE;
        const std::uint16_t component = *bytes.ReadU16LE(track);
        const std::uint16_t keyCount = *bytes.ReadU16LE(track + 2);
        const std::uint32_t type = *bytes.ReadU32LE(track + 4);
        // A track with no keys is still built here; judging it is left to `Check` below.
        std::vector<QyAnimKey> keys(keyCount);
        if (keyCount > 0) {
          std::uint32_t keyArray = 0;
          if (!ArrayAt(bytes, track + 8, std::uint64_t{keyCount} * STORED_KEY_SIZE, keyArray))
            return "a key array does not fit the block";
          for (std::uint32_t k = 0; k < keyCount; ++k) {
            // Key 2, for example, has its time at byte 16 of the array and its value at byte 20.
            keys[k].m_fTime = *bytes.ReadF32LE(keyArray + std::uint64_t{k} * STORED_KEY_SIZE);
            keys[k].m_fValue = *bytes.ReadF32LE(keyArray + std::uint64_t{k} * STORED_KEY_SIZE + 4);
          }
        }
        tracks.emplace_back(component, type, std::move(keys));
      }
    }
    QyAnimChannelStream& made = streams.emplace_back(std::move(tracks));
    if (const char* fault = made.Check()) return fault;
  }
  m_aStreams = std::move(streams);
  return nullptr;
}

// --- Key streams ---

std::uint32_t QyResAnimStreamNode::GetStreamCount(std::uint32_t bone) const {
  return bone < m_aStreams.size() ? m_aStreams[bone].GetTrackCount() : 0;
}

std::uint16_t QyResAnimStreamNode::GetStreamType(std::uint32_t bone, std::uint32_t stream) const {
  // Also covers a bad `bone`: its stream count is 0, so every `stream` is out of range and
  // `m_aStreams` is not indexed.
  if (stream >= GetStreamCount(bone)) return 0xFFFF;
  return m_aStreams[bone].GetTracks()[stream].GetComponent();
}

const QyAnimKeyStreamSource::Key* QyResAnimStreamNode::GetStreamKeys(std::uint32_t bone, std::uint32_t stream,
                                                                     std::uint32_t& count) const {
  // Set first so that the early return also leaves a defined count.
  count = 0;
  if (stream >= GetStreamCount(bone)) return nullptr;
  const QyAnimTrack& track = m_aStreams[bone].GetTracks()[stream];
  count = track.GetKeyCount();
  return track.GetKeys();
}
