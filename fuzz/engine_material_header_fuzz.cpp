// Material chunk headers: the input is a package root block whose first
// header is read as a material header ("QMDH"). A header whose stage records
// do not lie inside the block is refused; an accepted one builds a material
// whose stages hold the stored chunk indices, which resolve against an empty
// header list to no texture, and the material then draws a section.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/draw/QyDefMaterialHeader.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDeferredSection.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/MaterialHeaderBuilder.h"
#include "tests/support/SkeletonBuilder.h"

namespace {

std::vector<std::uint8_t> MaterialPackage(const DataPackageBuilder::Chunk& chunk) {
  DataPackageBuilder builder;
  builder.Add(chunk);
  return builder.Build();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  const std::vector<std::uint8_t> image(data, data + size);
  std::unique_ptr<QyNodeBase> block = LoadRootBlock(image, static_cast<std::uint32_t>(image.size()));
  if (!block) return 0;
  const std::optional<std::uint32_t> first = block->GetRelocatedTarget(DataPackageBuilder::kRootFirstHeader);
  if (!first || !block->GetStoredBytes().Has(*first, QyChunkHeaderBase::STORED_SIZE)) return 0;
  QyDefMaterialHeader header;
  if (!header.LoadStored(*block, *first)) return 0;
  QyDefMaterialNode material;
  header.ApplyTo(material);
  FuzzCheck(material.GetKey().GetGeneratorIndex() <= 10);
  FuzzCheck(material.GetStageCount() == header.m_aStages.size());
  material.ResolveStageTextures(0, [](std::uint32_t) -> QyDefNode* { return nullptr; });
  for (std::uint32_t i = 0; i < material.GetStageCount(); ++i) FuzzCheck(material.GetTexture(i) == nullptr);
  QyDeferredSection section;
  section.m_RenderParams.Init();
  material.SetRenderStates(section);
  FuzzCheck(material.GetKey().m_auiWords[1] == 0 || material.GetStageCount() > 0);
  material.ClearStages();
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  std::vector<FuzzSeed> seeds;
  seeds.push_back({"plain", MaterialPackage(MaterialChunk(6, QyVector4(1, 1, 1, 1), {}, 0))});
  seeds.push_back({"stages", MaterialPackage(MaterialChunk(0x2006, QyVector4(0.5f, 1, 1, 1),
                                                           {{0x11, 0}, {0x2A, -1}, {0xD, 4}}, 3))});
  seeds.push_back(
      {"generator_11", MaterialPackage(MaterialChunk((11u << 1) | 1u, QyVector4(1, 1, 1, 0.5f), {}, 0))});
  seeds.push_back(
      {"count_past_records", MaterialPackage(MaterialChunk(6, QyVector4(1, 1, 1, 1), {{1, 0}}, 1000))});
  std::vector<std::pair<std::uint32_t, std::int32_t>> many;
  many.reserve(12);
  for (std::int32_t i = 0; i < 12; ++i) many.emplace_back(1 + (i % 13), i);
  seeds.push_back({"twelve_stages", MaterialPackage(MaterialChunk(6, QyVector4(1, 1, 1, 1), many, 12))});
  return seeds;
}
