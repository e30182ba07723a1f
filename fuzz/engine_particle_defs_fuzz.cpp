// Stored particle definitions: the first byte picks the class (particle
// system, generic, ring or extended emitter, particle type base, static
// particles), the rest is the stored block. A block short of the class's
// fields is refused; nothing is read outside the block.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/QyNodePtr.h"
#include "engine/particles/QyDefParticleEmitterExtendedNode.h"
#include "engine/particles/QyDefParticleEmitterNode.h"
#include "engine/particles/QyDefParticleEmitterRingNode.h"
#include "engine/particles/QyDefParticleNodeBase.h"
#include "engine/particles/QyDefParticleSystemNode.h"
#include "engine/particles/QyDefStaticParticleNode.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "fuzz/support/StoredDefinitionFuzz.h"
#include "tests/support/StoredBlockWriter.h"

namespace {

using Kind = StoredDefinitionKind;

const Kind kKinds[] = {
    {[]() -> QyDefNode* { return new QyDefParticleSystemNode; }, QyDefParticleSystemNode::STORED_SYSTEM_SIZE},
    {[]() -> QyDefNode* { return new QyDefParticleEmitterNode; },
     QyDefParticleEmitterNode::STORED_EMITTER_SIZE},
    {[]() -> QyDefNode* { return new QyDefParticleEmitterRingNode; },
     QyDefParticleEmitterRingNode::STORED_RING_SIZE},
    {[]() -> QyDefNode* { return new QyDefParticleEmitterExtendedNode; },
     QyDefParticleEmitterExtendedNode::STORED_EXTENDED_SIZE},
    {[]() -> QyDefNode* { return new QyDefParticleNodeBase; },
     QyDefParticleNodeBase::STORED_PARTICLE_DEF_SIZE},
    {[]() -> QyDefNode* { return new QyDefStaticParticleNode; }, QyDefStaticParticleNode::STORED_STATIC_SIZE},
};

std::vector<std::uint8_t> Seed(std::uint8_t kind, std::uint32_t size, bool material) {
  StoredBlockWriter writer;
  writer.U32(size - 4, 0);
  if (kind == 5) {
    writer.U32(QyDefStaticParticleNode::STORED_ANIM_TEX_DIM, 4);
    writer.U32(QyDefStaticParticleNode::STORED_MIN_LIFE, std::bit_cast<std::uint32_t>(1.0f));
    writer.U32(QyDefStaticParticleNode::STORED_MAX_LIFE, std::bit_cast<std::uint32_t>(2.0f));
    if (material) writer.Fixup(QyDefStaticParticleNode::STORED_MATERIAL_NAME, writer.AppendText("smoke"));
  }
  if (kind >= 1 && kind <= 3) {
    writer.U32(QyDefParticleEmitterNode::STORED_SPAWN_RATE, std::bit_cast<std::uint32_t>(3.5f));
    writer.U32(QyDefParticleEmitterNode::STORED_NUM_SPAWNINGS, 0xFFFFFFFFu);
  }
  return StoredDefinitionInput(kind, writer.Finish());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // These readers refuse bad input with a null result: a fatal report is a failure.
  SetThrowingFuzzReporter();
  FuzzStoredDefinition(kKinds, data, size);
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  std::vector<FuzzSeed> seeds;
  const char* names[] = {"system", "emitter", "ring", "extended", "type_base", "static"};
  for (std::size_t i = 0; i < std::size(kKinds); ++i) {
    seeds.push_back({names[i], Seed(static_cast<std::uint8_t>(i), kKinds[i].size, false)});
  }
  seeds.push_back({"static_material", Seed(5, kKinds[5].size, true)});
  seeds.push_back({"static_short", Seed(5, kKinds[5].size - 40, false)});
  return seeds;
}
