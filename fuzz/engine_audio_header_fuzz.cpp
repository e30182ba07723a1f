// Audio definition headers: the input is a package root block whose first
// header is read as an audio header ("QAUH", 160 bytes). An accepted header
// builds a definition, which is instanced into a runtime audio node.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/QyDefAudioHeader.h"
#include "engine/audio/QyDefAudioNode.h"
#include "engine/audio/QySgAudioNode.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/SkeletonBuilder.h"

namespace {

std::vector<std::uint8_t> AudioPackage(float x, std::uint32_t channel) {
  DataPackageBuilder::Chunk chunk = DataPackageBuilder::Header(QyMakeTag("QAUH"), "Set|AUD_fuzz");
  chunk.instanceSize = 160;
  std::vector<std::uint8_t>& f = chunk.fields;
  PutU32(f, 0, 0);
  for (int i = 0; i < 16; ++i) PutF32(f, 4 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
  PutF32(f, 4 + 4 * 12, x);
  PutU32(f, 68, channel);
  DataPackageBuilder builder;
  builder.Add(chunk);
  return builder.Build();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // These readers refuse bad input with a null result: a fatal report is a failure.
  SetThrowingFuzzReporter();
  const std::vector<std::uint8_t> image(data, data + size);
  std::unique_ptr<QyNodeBase> block = LoadRootBlock(image, static_cast<std::uint32_t>(image.size()));
  if (!block) return 0;
  const std::optional<std::uint32_t> first = block->GetRelocatedTarget(DataPackageBuilder::kRootFirstHeader);
  if (!first || !block->GetStoredBytes().Has(*first, QyChunkHeaderBase::STORED_SIZE)) return 0;
  QyDefAudioHeader header;
  if (!header.LoadStored(*block, *first)) return 0;
  header.CreateDefNode();
  QyNodePtr definition(header.GetDefinition());
  auto* audio = dynamic_cast<QyDefAudioNode*>(definition.Get());
  FuzzCheck(audio != nullptr);
  audio->SetChannelIndex(-1);
  QyNodePtr instance;
  audio->CreateInstance(instance, 0, nullptr, nullptr);
  auto* node = dynamic_cast<QySgAudioNode*>(instance.Get());
  FuzzCheck(node != nullptr);
  FuzzCheck(node->GetState() == QY_SGAN_WAITINGTOPLAY);
  FuzzCheck(node->Play() == 0);  // no file, no manager
  instance->Detach();
  audio->Detach();
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  std::vector<FuzzSeed> seeds;
  seeds.push_back({"placed", AudioPackage(2.5f, 0xFFFFFFFFu)});
  seeds.push_back({"channel", AudioPackage(-1.0f, 3)});
  return seeds;
}
