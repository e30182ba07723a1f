#pragma once
// Builds animation streams in tests: "QARN" resource blocks, "QADH" chunk
// headers of data packages, and channel streams made in memory.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/common/QyQuaternion.h"
#include "engine/scene/QyAnimChannelStream.h"
#include "tests/support/DataPackageBuilder.h"

class StoredBlockWriter;

/// One track of a test stream.
struct AnimTrackDesc {
  std::uint16_t component = 0;
  std::uint32_t type = 0;
  std::vector<QyAnimKey> keys;
};

/// The tracks of one channel stream.
using AnimStreamDesc = std::vector<AnimTrackDesc>;

/// A transform stream of ten tracks (rotation x, y, z, w; scale x, y, z;
/// translation x, y, z) whose keys lie at `times`; at key k the rotation is
/// `rotations[k]`, the scale 1 and the translation `translations[k]` on all
/// three axes.
AnimStreamDesc TransformStream(const std::vector<float>& times, const std::vector<QyQuaternion>& rotations,
                               const std::vector<float>& translations);
/// A deformer stream: one track on component 11 with `keys`.
AnimStreamDesc DeformerStream(const std::vector<QyAnimKey>& keys);

/// The channel streams of `descs`, made in memory.
std::vector<QyAnimChannelStream> MakeChannelStreams(const std::vector<AnimStreamDesc>& descs);

/// Where `AnimStreamBlock` put the arrays: the channel stream array, per
/// stream its track array (0 for none), per stream and track its keys.
struct AnimStreamLayout {
  std::uint32_t streams = 0;
  std::vector<std::uint32_t> tracks;
  std::vector<std::vector<std::uint32_t>> keys;
};

/// A stored "QARN" block (instance size 104) holding `descs`: the channel
/// stream array named by the slot at 96, each stream's track array named by
/// its slot at 8, each track's keys by its slot at 8, all related by the
/// block's fix-up table. `damage`, when given, may change the block before
/// its fix-up table is written.
std::vector<std::uint8_t> AnimStreamBlock(
    const std::vector<AnimStreamDesc>& descs,
    const std::function<void(StoredBlockWriter&, const AnimStreamLayout&)>& damage = {});

/// A "QADH" chunk (instance size 120): the times, the channel index array in
/// an array the slot at 104 names, its count at 112 and the flags at 116.
DataPackageBuilder::Chunk AnimHeaderChunk(const std::string& name, float start, float end, float duration,
                                          float loop, const std::vector<std::uint16_t>& channels,
                                          std::uint32_t flags);
