// Entity resource images: the input is a stored entity resource block, its
// draw nodes, groups, primitive lists, stream tables and chained parts
// located through the block's fix-up table, and its device buffers made and
// filled on the recording device. A malformed block is refused; a
// well-formed one is walked whole and leaves no device buffer behind.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/QyNodePtr.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyRenderStreamRegistry.h"
#include "engine/scene/QyResEntity.h"
#include "fuzz/support/FuzzGpuDevice.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/EntityResourceBuilder.h"
#include "tests/support/TestPlatform.h"

namespace {

void CountRun(QyResEntityBase& /*resource*/, QyPrimitiveRun& /*run*/, void* user) {
  ++*static_cast<std::size_t*>(user);
}

EntityResourceBuilder Tree() {
  EntityResourceBuilder builder = EntityResourceBuilder::Simple(3);
  EntityNodeSpec node;
  node.next = 2;
  node.child = -1;
  node.groups = {{EntityRunSpec{}, EntityRunSpec{4, 0, 0, 4, 0, 2, 0}}, {}};
  builder.Node(node);
  builder.Node(EntityNodeSpec{});
  builder.Morph(0, 2).Flags(0x200);
  return builder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  TestGpuDevice& device = FuzzGpuDevice();
  QyDeviceState::Get().SetDevice(&device);
  const std::uint32_t registered = QyRenderStreamRegistry::Get().GetCount();
  auto* resource = new QyResEntity;
  // As the package loader does: a block whose stored count is not its own
  // single reference is refused.
  if (!resource->LoadStoredBlock(std::vector<std::uint8_t>(data, data + size)) ||
      resource->GetRefCount() != 1) {
    delete resource;
    QyDeviceState::Get().SetDevice(nullptr);
    return 0;
  }
  {
    QyNodePtr handle(resource);
    if (resource->FixupPointers() && resource->LoadStoredFields() && resource->PostCreate() == 1) {
      std::size_t runs = 0;
      for (QyResEntityBase* part = resource; part; part = part->GetNextPart()) {
        part->ForEachPrimitive(&CountRun, &runs);
        static_cast<QyResEntity*>(part)->FillRenderStreams(part->GetVertexCount(),
                                                           static_cast<QyResEntity*>(part)->GetIndexCount());
      }
    }
  }
  // Every device buffer and registry entry went with the resource.
  if (device.liveBuffers() != 0 || QyRenderStreamRegistry::Get().GetCount() != registered) std::abort();
  QyDeviceState::Get().SetDevice(nullptr);
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  EntityResourceBuilder chained = EntityResourceBuilder::Simple();
  chained.Chain(EntityResourceBuilder::Simple(2));
  std::vector<std::uint8_t> truncated = EntityResourceBuilder::Simple().Build();
  truncated.resize(200);
  return {
      {"simple", EntityResourceBuilder::Simple().Build()},
      {"morph_sets", EntityResourceBuilder::Simple(4).Build()},
      {"dynamic", EntityResourceBuilder::Simple().Flags(0x800).Build()},
      {"tree", Tree().Build()},
      {"chained", chained.Build()},
      {"looping_primitives",
       EntityResourceBuilder::Simple().Build(
           [](StoredBlockWriter& w, const EntityResourceLayout& l) { w.Fixup(l.runs[0] + 24, l.runs[0]); })},
      {"part_cycle", chained.Build([](StoredBlockWriter& w, const EntityResourceLayout& l) {
         w.Fixup(l.parts[1] + 184, 0);
       })},
      {"huge_counts",
       EntityResourceBuilder::Simple().Build([](StoredBlockWriter& w, const EntityResourceLayout&) {
         w.U32(276, 0x7FFFFFFFu);
         w.U32(164, 0xFFFFFFFFu);
       })},
      {"truncated", truncated},
      {"skinned_quad", EntityResourceBuilder::SkinnedQuad(
                           {QyVector3(0, 0, 0), QyVector3(0, 1, 0), QyVector3(1, 1, 0), QyVector3(1, 0, 0)},
                           QyVector3(0, 0, -1), -1, {1, 0, 0, 1}, {0, 7})},
  };
}
