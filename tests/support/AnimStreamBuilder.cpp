/*
 * Turns one set of track descriptions into either live channel streams or the bytes of a stored
 * block, and builds animation header chunks separately. The stored block is laid out from the top
 * down: the stream array first, then for each stream its track array followed by the keys of those
 * tracks. Slots in a parent record start as zero, and a fix-up links each one once the child array
 * has been appended and its offset is known.
 */
#include "tests/support/AnimStreamBuilder.h"

#include <cstring>

#include "engine/core/QyClassId.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/StoredBlockWriter.h"

// Component 7 is skipped, and 4 to 6 keep the default value 1 as the scale. Both value vectors
// need an entry for every time, because they are indexed by the same k.
AnimStreamDesc TransformStream(const std::vector<float>& times, const std::vector<QyQuaternion>& rotations,
                               const std::vector<float>& translations) {
  AnimStreamDesc tracks;
  const std::uint16_t components[10] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10};
  for (std::uint16_t component : components) {
    AnimTrackDesc& track = tracks.emplace_back();
    track.component = component;
    for (std::size_t k = 0; k < times.size(); ++k) {
      const QyQuaternion& q = rotations[k];
      float value = 1.0f;
      if (component <= 3) value = component == 0 ? q.x : component == 1 ? q.y : component == 2 ? q.z : q.w;
      if (component >= 8) value = translations[k];
      track.keys.push_back({times[k], value});
    }
  }
  return tracks;
}

AnimStreamDesc DeformerStream(const std::vector<QyAnimKey>& keys) {
  return {AnimTrackDesc{11, 0, keys}};
}

std::vector<QyAnimChannelStream> MakeChannelStreams(const std::vector<AnimStreamDesc>& descs) {
  std::vector<QyAnimChannelStream> streams;
  for (const AnimStreamDesc& desc : descs) {
    std::vector<QyAnimTrack> tracks;
    for (const AnimTrackDesc& track : desc) tracks.emplace_back(track.component, track.type, track.keys);
    streams.emplace_back(std::move(tracks));
  }
  return streams;
}

std::vector<std::uint8_t> AnimStreamBlock(
    const std::vector<AnimStreamDesc>& descs,
    const std::function<void(StoredBlockWriter&, const AnimStreamLayout&)>& damage) {
  StoredBlockWriter writer;
  writer.U32(8, QyMakeTag('Q', 'A', 'R', 'N'));
  writer.U32(20, 104);
  writer.U32(100, 0);  // the block reaches the end of the stored form
  AnimStreamLayout layout;
  // Each record takes 16 bytes: the track count at 0 and, at 8, a slot that stays zero unless a
  // fix-up names a track array.
  std::vector<std::uint8_t> streamArray(16 * descs.size(), 0);
  for (std::size_t i = 0; i < descs.size(); ++i)
    PutU16(streamArray, 16 * i, static_cast<std::uint16_t>(descs[i].size()));
  layout.streams = writer.AppendBytes(streamArray);
  if (!descs.empty()) writer.Fixup(96, layout.streams);
  for (std::size_t i = 0; i < descs.size(); ++i) {
    const AnimStreamDesc& desc = descs[i];
    std::vector<std::uint8_t> trackArray(16 * desc.size(), 0);
    for (std::size_t j = 0; j < desc.size(); ++j) {
      PutU16(trackArray, 16 * j, desc[j].component);
      PutU16(trackArray, 16 * j + 2, static_cast<std::uint16_t>(desc[j].keys.size()));
      PutU32(trackArray, 16 * j + 4, desc[j].type);
    }
    const std::uint32_t tracksAt = desc.empty() ? 0 : writer.AppendBytes(trackArray);
    layout.tracks.push_back(tracksAt);
    // With the stream array at 200, stream 1 has its slot at 200 + 16 + 8 = 224.
    if (!desc.empty()) writer.Fixup(static_cast<std::uint32_t>(layout.streams + 16 * i + 8), tracksAt);
    std::vector<std::uint32_t>& keyOffsets = layout.keys.emplace_back();
    for (std::size_t j = 0; j < desc.size(); ++j) {
      std::vector<std::uint8_t> keys;
      for (std::size_t k = 0; k < desc[j].keys.size(); ++k) {
        PutF32(keys, 8 * k, desc[j].keys[k].m_fTime);
        PutF32(keys, 8 * k + 4, desc[j].keys[k].m_fValue);
      }
      const std::uint32_t keysAt = keys.empty() ? 0 : writer.AppendBytes(keys);
      keyOffsets.push_back(keysAt);
      if (!keys.empty()) writer.Fixup(static_cast<std::uint32_t>(tracksAt + 16 * j + 8), keysAt);
    }
  }
  // By now every array is placed and the layout is complete, with 0 standing for a stream without
  // tracks or a track without keys.
  if (damage) damage(writer, layout);
  return writer.Finish();
}

DataPackageBuilder::Chunk AnimHeaderChunk(const std::string& name, float start, float end, float duration,
                                          float loop, const std::vector<std::uint16_t>& channels,
                                          std::uint32_t flags) {
  DataPackageBuilder::Chunk chunk = DataPackageBuilder::Header(QyMakeTag('Q', 'A', 'D', 'H'), name);
  chunk.instanceSize = 120;
  // These bytes begin at instance offset 88, so the count at 24 lands at 112 and the flags at 28
  // land at 116. The array slot 104 is byte 16 here and stays zero.
  chunk.fields.assign(32, 0);
  PutF32(chunk.fields, 0, start);
  PutF32(chunk.fields, 4, end);
  PutF32(chunk.fields, 8, duration);
  PutF32(chunk.fields, 12, loop);
  PutU32(chunk.fields, 24, static_cast<std::uint32_t>(channels.size()));
  PutU32(chunk.fields, 28, flags);
  if (!channels.empty()) {
    DataPackageBuilder::Chunk::Array indices;
    indices.slot = 104;
    for (std::size_t i = 0; i < channels.size(); ++i) PutU16(indices.bytes, 2 * i, channels[i]);
    chunk.arrays.push_back(indices);
  }
  return chunk;
}
