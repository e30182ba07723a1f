/*
 * Sets up an animated entity with a morphing mesh, and lets tests write its positions and weights
 * and read back the drawn vertices. The constructor registers the device first, then builds the
 * skeleton, loads a generated resource block and connects definition, entity and animator. Inputs
 * go through SetPosition and AnimatedWeight; Mark reads the resource's delta streams, while Drawn
 * reads the device buffer of the stream override. The destructor takes the connections apart
 * before it unregisters the device.
 */
#include "tests/support/FaceTestWorld.h"

#include <algorithm>
#include <cstring>

#include "engine/core/QyFrameState.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/scene/QyDefAnimatorNode.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyRenderStream.h"
#include "tests/support/EntityResourceBuilder.h"

namespace {

EntityResourceBuilder PartBuilder(const FacePartLayout& layout) {
  EntityResourceBuilder builder;
  // A negative count asks for the usual layout of one base plus one delta stream per channel: 2
  // channels give 3 streams.
  const std::uint32_t positions =
      layout.positions < 0 ? layout.channels + 1 : static_cast<std::uint32_t>(layout.positions);
  builder.Counts(layout.vertices, 3).Streams(0, positions).Streams(4, 1).Morph(layout.first, layout.channels);
  EntityNodeSpec node;
  node.groups = {{EntityRunSpec{3, 0, 0, 3, 0, 1, -1}}};
  builder.Node(node);
  return builder;
}

}  // namespace

FaceTestWorld::FaceTestWorld(std::uint32_t transforms, const std::vector<std::string>& deformers,
                             const std::vector<FacePartLayout>& parts)
    : m_pAnimatorDefinition(new QyDefAnimatorNode),
      m_pAnimator(new QySgAnimatorNode),
      m_pEntityDefinition(new QyDefEntityNode),
      m_pEntity(new QySgEntityNode) {
  platform::GpuPresentParameters parameters;
  parameters.backBufferWidth = 4;
  parameters.backBufferHeight = 4;
  device.Create(platform::GpuVertexProcessing::Hardware, parameters);
  // The device state is shared, so a second world would replace this device, and the destructor of
  // either clears it. Keep one world alive at a time.
  QyDeviceState::Get().SetDevice(&device);
  QyFrameState::SetBufferIndices(0, 1);

  std::vector<std::string> names;
  // Transforms come before deformers in the channel list, and AnimatedWeight relies on that order.
  // With 2 transforms, deformer 0 is channel 2.
  for (std::uint32_t i = 0; i < transforms; ++i) names.push_back("Bone" + std::to_string(i));
  names.insert(names.end(), deformers.begin(), deformers.end());
  auto* skeleton = static_cast<QyDefAnimatorNode*>(m_pAnimatorDefinition.Get());
  skeleton->SetSkeleton(std::vector<QyMatrix44>(transforms), std::vector<QyAnimChannelInfo>(names.size()),
                        names);
  Animator()->SetDefinition(skeleton);
  Animator()->AllocateArrays(transforms, static_cast<std::uint32_t>(deformers.size()));

  // The first part holds the others, each chained behind the one before.
  EntityResourceBuilder first = PartBuilder(parts.at(0));
  for (std::size_t i = 1; i < parts.size(); ++i) first.Chain(PartBuilder(parts[i]));
  const std::vector<std::uint8_t> block = first.Build();
  // Decoded as the package loader does.
  auto* resource = new QyResEntity;
  // The node pointer takes over the resource only once the block is accepted. Until then the raw
  // pointer owns it and has to be deleted here; after that, a failed fix-up or field load is
  // undone through Release.
  if (resource->LoadStoredBlock(block)) {
    m_pResource.Reset(resource);
    if (!resource->FixupPointers() || !resource->LoadStoredFields()) m_pResource.Release();
  } else {
    delete resource;
  }
  auto* definition = static_cast<QyDefEntityNode*>(m_pEntityDefinition.Get());
  // Read again from the node pointer, because the raw one may refer to a resource that is already
  // gone. It is null if loading failed, and the steps below then do nothing.
  resource = static_cast<QyResEntity*>(m_pResource.Get());
  // Positions start at zero (the builder fills streams with a byte pattern).
  for (QyResEntityBase* part = resource; part; part = part->GetNextPart()) {
    auto* entityPart = static_cast<QyResEntity*>(part);
    // Covers base and delta streams alike, marks included, and runs before PostCreate so that it
    // sees zero positions.
    for (std::uint32_t s = 0; s < entityPart->GetStreamCount(QyResEntity::POSITIONS); ++s) {
      std::span<std::uint8_t> data = entityPart->GetWritableStreamData(QyResEntity::POSITIONS, s);
      std::fill(data.begin(), data.end(), std::uint8_t{0});
    }
  }
  if (resource) {
    definition->SetResource(resource);
    resource->PostCreate();
  }
  Entity()->SetDefinition(definition);
  Entity()->SetAnimator(Animator());
}

// Connections go first: override, animator, definition and resource. The remaining node pointers
// are destroyed after this body but before `device`, which is declared ahead of them.
FaceTestWorld::~FaceTestWorld() {
  Entity()->GetRenderParams().m_pStreamOverride.Release();
  Entity()->SetAnimator(nullptr);
  Entity()->SetDefinition(nullptr);
  static_cast<QyDefEntityNode*>(m_pEntityDefinition.Get())->SetResource(nullptr);
  m_pResource.Release();
  Animator()->SetDefinition(nullptr);
  QyDeviceState::Get().SetDevice(nullptr);
}

QyResEntity* FaceTestWorld::Part(std::uint32_t index) const {
  QyResEntityBase* part = static_cast<QyResEntity*>(m_pResource.Get());
  // Stops early at the end of the chain, so an index past the last part gives null.
  for (std::uint32_t i = 0; part && i < index; ++i) part = part->GetNextPart();
  return dynamic_cast<QyResEntity*>(part);
}

void FaceTestWorld::SetPosition(std::uint32_t part, std::uint32_t stream, std::uint32_t vertex, float x,
                                float y, float z) {
  // The part must exist and the stream and vertex must be in range, as nothing is checked here.
  // Vertex 2 starts at byte 32, and the fourth float, a delta's mark, is reset to 0.
  std::span<std::uint8_t> data = Part(part)->GetWritableStreamData(QyResEntity::POSITIONS, stream);
  const float values[4] = {x, y, z, 0.0f};
  std::memcpy(data.data() + static_cast<std::size_t>(vertex) * 16, values, 16);
}

// `channel` counts within the part, and stream 0 is the base, hence 1 + channel. The mark of
// vertex 2 lies at byte 2 * 16 + 12 = 44.
float FaceTestWorld::Mark(std::uint32_t part, std::uint32_t channel, std::uint32_t vertex) const {
  std::span<const std::uint8_t> data = Part(part)->GetStreamData(QyResEntity::POSITIONS, 1 + channel);
  float mark = 0.0f;
  std::memcpy(&mark, data.data() + static_cast<std::size_t>(vertex) * 16 + 12, 4);
  return mark;
}

// `channel` counts over all the animator's deformers, unlike in Mark. The reference points into
// the current update buffer, so fetch it again after the indices change.
float& FaceTestWorld::AnimatedWeight(std::uint32_t channel) {
  return Animator()
      ->GetChannelStates(QyFrameState::GetUpdateBufferIndex())[Animator()->GetTransformCount() + channel]
      .m_fMorphWeight;
}

// Also gives an empty result when the part has no stream or the lock fails. The coordinates are
// copied out before unlocking, since the locked pointer must not be used afterwards.
std::vector<float> FaceTestWorld::Drawn(std::uint32_t part, std::uint32_t vertex) {
  auto* streams = dynamic_cast<QyRenderStreamOverride*>(Entity()->GetRenderParams().m_pStreamOverride.Get());
  QyRenderStream* stream = streams ? streams->GetStream(0, part) : nullptr;
  if (!stream) return {};
  auto* data = static_cast<const std::uint8_t*>(
      device.LockBuffer(stream->GetDrawHolder()->m_hBuffer, 0, 0, platform::GPU_LOCK_READONLY));
  if (!data) return {};
  float xyz[3];
  std::memcpy(xyz, data + static_cast<std::size_t>(vertex) * 16, 12);
  device.UnlockBuffer(stream->GetDrawHolder()->m_hBuffer);
  return {xyz[0], xyz[1], xyz[2]};
}
