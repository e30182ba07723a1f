// Render-to-texture chunk headers: the input's first byte picks the header
// class (render target "QTDH", projector "QPDH", reflector "QRDH" or cube
// map "QCVH"); the rest is a package root block whose first header is read
// as that class. A header that does not fit its block is refused; an
// accepted one builds its definition, which carries the stored view.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/QyDefCubeEnvHeader.h"
#include "engine/render/QyDefCubeEnvNode.h"
#include "engine/render/QyDefProjectorHeader.h"
#include "engine/render/QyDefProjectorNode.h"
#include "engine/render/QyDefReflectorHeader.h"
#include "engine/render/QyDefReflectorNode.h"
#include "engine/render/QyDefRenderTargetHeader.h"
#include "engine/render/QyDefRenderTargetNode.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/SkeletonBuilder.h"

namespace {

// Reads the header, builds its definition and checks that the definition
// took the stored view; false when the header was refused.
template <class Header, class Definition>
bool Build(const QyNodeBase& block, std::uint32_t offset) {
  Header header;
  if (!header.LoadStored(block, offset)) return false;
  header.CreateDefNode();
  QyNodePtr made(header.GetDefinition());
  auto* definition = dynamic_cast<Definition*>(made.Get());
  FuzzCheck(definition != nullptr);
  const QyDefViewSettings& view = definition->GetView();
  const QyDefViewSettings& stored = header.m_Stored.m_View;
  const auto same = [](float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
  };
  FuzzCheck(same(view.m_fHorizontalFov, stored.m_fHorizontalFov) &&
            same(view.m_fVerticalFov, stored.m_fVerticalFov) && same(view.m_fNear, stored.m_fNear) &&
            same(view.m_fFar, stored.m_fFar));
  definition->Detach();
  return true;
}

constexpr std::uint32_t kTags[4] = {QyMakeTag('Q', 'T', 'D', 'H'), QyMakeTag('Q', 'P', 'D', 'H'),
                                    QyMakeTag('Q', 'R', 'D', 'H'), QyMakeTag('Q', 'C', 'V', 'H')};

std::vector<std::uint8_t> RenderTargetSeed(std::uint8_t kind, std::uint32_t instanceSize,
                                           std::uint32_t fieldBytes) {
  DataPackageBuilder::Chunk chunk = DataPackageBuilder::Header(kTags[kind], "Set|view");
  chunk.instanceSize = instanceSize;
  std::vector<std::uint8_t>& f = chunk.fields;
  f.resize(fieldBytes);
  for (int i = 0; i < 16 && 4 + 4 * i <= static_cast<int>(fieldBytes); ++i)
    PutF32(f, static_cast<std::uint32_t>(4 + 4 * i), i % 5 == 0 ? 1.0f : 0.0f);
  if (fieldBytes >= 88) PutF32(f, 72, 60.0f);
  if (fieldBytes >= 160) PutU32(f, 152, 1);
  DataPackageBuilder builder;
  builder.Add(chunk);
  std::vector<std::uint8_t> bytes{kind};
  const std::vector<std::uint8_t> image = builder.Build();
  bytes.insert(bytes.end(), image.begin(), image.end());
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  if (size < 1) return 0;
  const std::uint8_t kind = data[0] % 4;
  const std::vector<std::uint8_t> image(data + 1, data + size);
  std::unique_ptr<QyNodeBase> block = LoadRootBlock(image, static_cast<std::uint32_t>(image.size()));
  if (!block) return 0;
  const std::optional<std::uint32_t> first = block->GetRelocatedTarget(DataPackageBuilder::kRootFirstHeader);
  if (!first || !block->GetStoredBytes().Has(*first, QyChunkHeaderBase::STORED_SIZE)) return 0;
  switch (kind) {
    case 0:
      Build<QyDefRenderTargetHeader, QyDefRenderTargetNode>(*block, *first);
      break;
    case 1:
      Build<QyDefProjectorHeader, QyDefProjectorNode>(*block, *first);
      break;
    case 2:
      Build<QyDefReflectorHeader, QyDefReflectorNode>(*block, *first);
      break;
    default:
      Build<QyDefCubeEnvHeader, QyDefCubeEnvNode>(*block, *first);
      break;
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  return {
      {"render_target", RenderTargetSeed(0, 240, 152)},   {"projector", RenderTargetSeed(1, 240, 152)},
      {"reflector", RenderTargetSeed(2, 248, 160)},       {"cube", RenderTargetSeed(3, 240, 152)},
      {"reflector_short", RenderTargetSeed(2, 248, 152)},
  };
}
