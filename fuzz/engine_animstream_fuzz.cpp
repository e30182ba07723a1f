// Animation stream resources: the input is one byte, the number of channel
// streams the definition names, followed by a stored stream resource block
// whose channel streams, tracks and keys are located through the block's
// fix-up table. A malformed block is refused when it is attached; an
// accepted one is played for a few frames on an animator of three transform
// channels and a deformer channel, at times that cover its keys, past them
// and a NaN.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/QyFrameState.h"
#include "engine/core/QyNodePtr.h"
#include "engine/scene/QyAnimChannelState.h"
#include "engine/scene/QyDefAnimStreamNode.h"
#include "engine/scene/QyDefAnimatorNode.h"
#include "engine/scene/QyResAnimStreamNode.h"
#include "engine/scene/QySgAnimStreamNode.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/AnimStreamBuilder.h"
#include "tests/support/SkeletonBuilder.h"
#include "tests/support/StoredBlockWriter.h"

namespace {

std::vector<std::uint8_t> AnimStreamSeed(std::uint8_t count, const std::vector<std::uint8_t>& block) {
  std::vector<std::uint8_t> seed{count};
  seed.insert(seed.end(), block.begin(), block.end());
  return seed;
}

void PlayAnimStream(QyDefAnimStreamNode& definition) {
  const QyNodePtr skeleton = MakeSkeleton({{"root", -1, 0, {}}, {"a", 0, 0, {}}, {"b", 1, 0, {}}},
                                          {{"blink", -1, QY_ANIMCHANNEL_DEFORMER, {}}});
  QyNodePtr animatorHold;
  static_cast<QyDefAnimatorNode*>(skeleton.Get())->CreateInstance(animatorHold, 0, "Animator", nullptr);
  auto* animator = static_cast<QySgAnimatorNode*>(animatorHold.Get());
  QyNodePtr streamHold;
  definition.CreateInstance(streamHold, 0, nullptr, animator);
  auto* stream = static_cast<QySgAnimStreamNode*>(streamHold.Get());
  stream->SetFlags(QY_ANIMSTREAM_PLAYING | QY_ANIMSTREAM_LOOP);
  QyFrameState::SetFrameDelta(0.4f);
  for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 1e30f, std::numeric_limits<float>::quiet_NaN()}) {
    stream->SetLocalTime(t);
    stream->SetBlendWeight(0.5f);
    animator->UpdateTree(0);
  }
  QyFrameState::SetFrameDelta(0.0f);
  stream->Destroy(0);
  animator->Destroy(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  if (size < 1) return 0;
  QyNodePtr definitionHold(new QyDefAnimStreamNode);
  auto& definition = *static_cast<QyDefAnimStreamNode*>(definitionHold.Get());
  std::vector<std::uint16_t> channels(data[0]);
  for (std::size_t i = 0; i < channels.size(); ++i) channels[i] = static_cast<std::uint16_t>(i % 4);
  definition.SetChannelIndices(channels);
  definition.SetTimes(0.0f, 1.0f, 1.0f, 0.0f);

  auto* resource = new QyResAnimStreamNode;
  // As the package loader does: a block whose stored count is not its own
  // single reference is refused.
  if (!resource->LoadStoredBlock(std::vector<std::uint8_t>(data + 1, data + size)) ||
      resource->GetRefCount() != 1) {
    delete resource;
    return 0;
  }
  {
    const QyNodePtr handle(resource);
    if (!resource->FixupPointers() || !resource->LoadStoredFields()) return 0;
    definition.SetResource(resource);
    resource->PostCreate();
    if (definition.GetStreamResource()) PlayAnimStream(definition);
    definition.SetResource(nullptr);
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  const QyQuaternion turn(0.0f, 0.0f, 0.7071068f, 0.7071068f);
  const std::vector<AnimStreamDesc> walk = {
      TransformStream({0.0f, 0.5f, 1.0f}, {QyQuaternion::Identity, turn, QyQuaternion::Identity},
                      {0.0f, 1.0f, 0.0f}),
      TransformStream({0.0f}, {turn}, {2.0f}), TransformStream({0.0f}, {turn}, {2.0f}),
      DeformerStream({{0.0f, 0.0f}, {1.0f, 1.0f}}), TransformStream({0.0f}, {turn}, {2.0f})};
  std::vector<AnimStreamDesc> shortRotation = walk;
  shortRotation[0][2].keys.pop_back();
  std::vector<std::uint8_t> truncated = AnimStreamBlock(walk);
  truncated.resize(150);
  return {
      {"walk", AnimStreamSeed(5, AnimStreamBlock(walk))},
      {"empty", AnimStreamSeed(0, AnimStreamBlock({}))},
      {"mismatched_kinds", AnimStreamSeed(2, AnimStreamBlock({walk[3], walk[0]}))},
      {"more_streams_than_stored", AnimStreamSeed(200, AnimStreamBlock(walk))},
      {"short_rotation", AnimStreamSeed(5, AnimStreamBlock(shortRotation))},
      {"huge_key_count",
       AnimStreamSeed(
           5, AnimStreamBlock(walk, [](StoredBlockWriter& w,
                                       const AnimStreamLayout& l) { w.U32(l.tracks[0], 0xFFFF0000u); }))},
      {"truncated", AnimStreamSeed(5, truncated)},
  };
}
