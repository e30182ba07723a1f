// Stored particle definitions: the first byte picks the class (particle
// system, generic, ring or extended emitter, particle type base, static and
// basic and tracer particles, the force, collision, anti-collision and attribute-volume
// kinds, rain and ripples), the rest is the stored block. A block short of the class's fields
// is refused; nothing is read outside the block.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/QyNodePtr.h"
#include "engine/particles/QyDefBasicParticleNode.h"
#include "engine/particles/QyDefBasicSingleMatParticleNode.h"
#include "engine/particles/QyDefDeathTriggerParticleNode.h"
#include "engine/particles/QyDefLitParticleNode.h"
#include "engine/particles/QyDefOrientatedParticleNode.h"
#include "engine/particles/QyDefParticleAntiCollisionSphere.h"
#include "engine/particles/QyDefParticleAttributeVolumeBox.h"
#include "engine/particles/QyDefParticleAttributeVolumeSphere.h"
#include "engine/particles/QyDefParticleCollCylinderNode.h"
#include "engine/particles/QyDefParticleCollDiskNode.h"
#include "engine/particles/QyDefParticleCollPlaneNode.h"
#include "engine/particles/QyDefParticleCollPlaneQuadNode.h"
#include "engine/particles/QyDefParticleCollSphereNode.h"
#include "engine/particles/QyDefParticleCollWorldPhysicsObjectsNode.h"
#include "engine/particles/QyDefParticleEmitterExtendedNode.h"
#include "engine/particles/QyDefParticleEmitterNode.h"
#include "engine/particles/QyDefParticleEmitterRingNode.h"
#include "engine/particles/QyDefParticleForceBidirectionalNode.h"
#include "engine/particles/QyDefParticleForceConeNode.h"
#include "engine/particles/QyDefParticleForceDirectionalNode.h"
#include "engine/particles/QyDefParticleForceFunnelNode.h"
#include "engine/particles/QyDefParticleForcePointNode.h"
#include "engine/particles/QyDefParticleForceTwistNode.h"
#include "engine/particles/QyDefParticleNodeBase.h"
#include "engine/particles/QyDefParticleSystemNode.h"
#include "engine/particles/QyDefRain.h"
#include "engine/particles/QyDefRipples.h"
#include "engine/particles/QyDefStaticParticleNode.h"
#include "engine/particles/QyDefTracerParticleNode.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "fuzz/support/StoredDefinitionFuzz.h"
#include "tests/support/ParticleDefBlocks.h"
#include "tests/support/StoredBlockWriter.h"

namespace {

// Feeds stored definition blocks to a reader picked from a table, and supplies the starting inputs
// for that run. A row's position in the table is its kind, the number that leads each input, and
// its size is the length the seeds are built to. Both entry points share the table: the fuzz entry
// hands it to the common driver, while the seed list reads its sizes. Several rows use a base
// class's size constant, so different classes can share one length. Inserting, removing or
// reordering rows renumbers the kinds, and the constants, seed names and literal kind numbers
// below must then follow.
const StoredDefinitionKind kParticleKinds[] = {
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
    {[]() -> QyDefNode* { return new QyDefBasicParticleNode; }, QyDefBasicParticleNode::STORED_BASIC_SIZE},
    {[]() -> QyDefNode* { return new QyDefParticleForcePointNode; },
     QyDefParticleForceBase::STORED_FORCE_SIZE},
    {[]() -> QyDefNode* { return new QyDefParticleForceDirectionalNode; },
     QyDefParticleForceBase::STORED_FORCE_SIZE},
    {[]() -> QyDefNode* { return new QyDefParticleForceTwistNode; },
     QyDefParticleForceBase::STORED_FORCE_SIZE},
    {[]() -> QyDefNode* { return new QyDefParticleForceBidirectionalNode; },
     QyDefParticleForceBidirectionalNode::STORED_BIDIRECTIONAL_SIZE},
    {[]() -> QyDefNode* { return new QyDefParticleForceConeNode; },
     QyDefParticleForceConeNode::STORED_CONE_SIZE},
    {[]() -> QyDefNode* { return new QyDefParticleForceFunnelNode; },
     QyDefParticleForceFunnelNode::STORED_FUNNEL_SIZE},
    {[]() -> QyDefNode* { return new QyDefParticleCollPlaneNode; }, QyDefParticleCollBase::STORED_COLL_SIZE},
    {[]() -> QyDefNode* { return new QyDefParticleCollPlaneQuadNode; },
     QyDefParticleCollBase::STORED_COLL_SIZE},
    {[]() -> QyDefNode* { return new QyDefParticleCollWorldPhysicsObjectsNode; },
     QyDefParticleCollBase::STORED_COLL_SIZE},
    {[]() -> QyDefNode* { return new QyDefParticleCollSphereNode; },
     QyDefParticleCollSphereNode::STORED_SPHERE_SIZE},
    {[]() -> QyDefNode* { return new QyDefParticleCollDiskNode; },
     QyDefParticleCollDiskNode::STORED_DISK_SIZE},
    {[]() -> QyDefNode* { return new QyDefParticleCollCylinderNode; },
     QyDefParticleCollCylinderNode::STORED_CYLINDER_SIZE},
    {[]() -> QyDefNode* { return new QyDefParticleAntiCollisionSphere; },
     QyDefParticleAntiCollisionSphere::STORED_ANTI_COLLISION_SIZE},
    {[]() -> QyDefNode* { return new QyDefParticleAttributeVolumeSphere; },
     QyDefTransformNode::STORED_TRANSFORM_SIZE},
    {[]() -> QyDefNode* { return new QyDefParticleAttributeVolumeBox; },
     QyDefTransformNode::STORED_TRANSFORM_SIZE},
    {[]() -> QyDefNode* { return new QyDefTracerParticleNode; }, QyDefTracerParticleNode::STORED_TRACER_SIZE},
    {[]() -> QyDefNode* { return new QyDefOrientatedParticleNode; },
     QyDefOrientatedParticleNode::STORED_ORIENTATED_SIZE},
    {[]() -> QyDefNode* { return new QyDefLitParticleNode; }, QyDefBasicParticleNode::STORED_BASIC_SIZE},
    {[]() -> QyDefNode* { return new QyDefBasicSingleMatParticleNode; },
     QyDefBasicParticleNode::STORED_BASIC_SIZE},
    {[]() -> QyDefNode* { return new QyDefDeathTriggerParticleNode; },
     QyDefBasicParticleNode::STORED_BASIC_SIZE},
    {[]() -> QyDefNode* { return new QyDefRain; }, QyDefRain::STORED_RAIN_SIZE},
    {[]() -> QyDefNode* { return new QyDefRipples; }, QyDefRipples::STORED_RIPPLES_SIZE},
};

// The kinds of rain and ripples.
constexpr std::uint8_t kRainKind = 27;
// This is the last row of the table, so a kind added after it breaks the assertion below until the
// numbers are brought into line.
constexpr std::uint8_t kRipplesKind = 28;

// The names of the seeds of the kinds from the basic particles on.
const char* const kAffectorNames[] = {"basic",
                                      "force_point",
                                      "force_directional",
                                      "force_twist",
                                      "force_bidirectional",
                                      "force_cone",
                                      "force_funnel",
                                      "coll_plane",
                                      "coll_quad",
                                      "coll_world",
                                      "coll_sphere",
                                      "coll_disk",
                                      "coll_cylinder",
                                      "anti_collision_sphere",
                                      "volume_sphere",
                                      "volume_box",
                                      "tracer",
                                      "orientated",
                                      "lit",
                                      "single_material",
                                      "death_trigger"};

// Ties the three lists together by count: 6 kinds named in FuzzSeeds plus 21 names here give 27,
// the rain kind, and 28 + 1 gives the 29 rows of the table. It checks counts only, so two rows
// swapped in the table still compile and their seeds would carry each other's names.
static_assert(6 + std::size(kAffectorNames) == kRainKind && kRipplesKind + 1u == std::size(kParticleKinds));

// Builds one input for kinds 0 to 5: a mostly zero block with a few fields set by kind, led by the
// kind. The caller passes the size rather than having it looked up, so it can ask for a block
// shorter than the class needs.
std::vector<std::uint8_t> ParticleSeed(std::uint8_t kind, std::uint32_t size, bool material) {
  StoredBlockWriter writer;
  // The word at size - 4 is the last one of a block of size bytes, so writing it sets the block's
  // extent even when no other field is set. The subtraction is unsigned: a size below 4 would wrap
  // to a huge offset.
  writer.U32(size - 4, 0);
  // Kind 5 is the static particle. Its lifetimes are stored as raw float bits, so 1.0f goes in as
  // 0x3F800000 and 2.0f as 0x40000000.
  if (kind == 5) {
    writer.U32(QyDefStaticParticleNode::STORED_ANIM_TEX_DIM, 4);
    writer.U32(QyDefStaticParticleNode::STORED_MIN_LIFE, std::bit_cast<std::uint32_t>(1.0f));
    writer.U32(QyDefStaticParticleNode::STORED_MAX_LIFE, std::bit_cast<std::uint32_t>(2.0f));
    // The name is not stored in the field itself: the text is appended to the block, and the
    // fix-up makes the field refer to where it was put. Without the material flag the field is
    // left unset.
    if (material) writer.Fixup(QyDefStaticParticleNode::STORED_MATERIAL_NAME, writer.AppendText("smoke"));
  }
  // Kinds 1 to 3 are the plain, ring and extended emitters. All three are filled through the plain
  // emitter's offsets, which relies on the other two keeping those fields in the same place.
  if (kind >= 1 && kind <= 3) {
    writer.U32(QyDefParticleEmitterNode::STORED_SPAWN_RATE, std::bit_cast<std::uint32_t>(3.5f));
    // All bits set is the largest unsigned count, and -1 if the field is read as signed.
    writer.U32(QyDefParticleEmitterNode::STORED_NUM_SPAWNINGS, 0xFFFFFFFFu);
  }
  return StoredDefinitionInput(kind, writer.Finish());
}

}  // namespace

// The entry point libFuzzer calls once for each input. Nothing in this function catches an
// exception, so one that reaches it escapes and ends the run as a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // These readers refuse bad input with a null result: a fatal report is a failure.
  SetThrowingFuzzReporter();
  FuzzStoredDefinition(kParticleKinds, data, size);
  // Zero is returned for refused blocks too, which lets libFuzzer keep them in the corpus if they
  // reach new code.
  return 0;
}

// Builds the starting corpus in three groups: kinds 0 to 5 through ParticleSeed, kinds 6 to 26
// through the shared block builder, then rain and ripples. With one kind passing the size test in
// the loop, that makes 8 + 43 + 4 = 55 seeds.
std::vector<FuzzSeed> FuzzSeeds() {
  std::vector<FuzzSeed> seeds;
  // The index of a name is its kind, so the order must match the first six rows of the table.
  const char* names[] = {"system", "emitter", "ring", "extended", "type_base", "static"};
  for (std::size_t i = 0; i < std::size(names); ++i) {
    seeds.push_back({names[i], ParticleSeed(static_cast<std::uint8_t>(i), kParticleKinds[i].size, false)});
  }
  seeds.push_back({"static_material", ParticleSeed(5, kParticleKinds[5].size, true)});
  // Ten words shorter than the static particle's full size, to exercise the refusal of short
  // blocks.
  seeds.push_back({"static_short", ParticleSeed(5, kParticleKinds[5].size - 40, false)});
  // The later kinds from the shared particle block builder: a few fields set
  // (a negative falloff power, a bounce response, sizes), and each one four
  // bytes short.
  const std::vector<StoredWord> words = {
      {QyDefParticleForceBase::STORED_FALLOFF_POWER, 0xFFFFFFFDu},
      {QyDefParticleForceBase::STORED_FORCE, StoredFloat(2.0f)},
      {QyDefParticleCollBase::STORED_TYPE, 1},
      {QyDefBasicParticleNode::STORED_ZROT_MAX, StoredFloat(1.0f)},
      {QyDefBasicParticleNode::STORED_ADD_SCALE, StoredFloat(0.5f)},
      {QyDefTracerParticleNode::STORED_UV_MODE, 7},
      {QyDefTracerParticleNode::STORED_HIST_STEP, StoredFloat(-1.0f)},
      {QyDefOrientatedParticleNode::STORED_START_MAX + 12, StoredFloat(90.0f)},
      {QyDefOrientatedParticleNode::STORED_ANG_VEL_MAX + 8, StoredFloat(1.0f)},
  };
  // Here i is the kind, running from 6 to 26, and i - 6 is the index of its name: kind 6 takes
  // "basic" and kind 26 "death_trigger".
  for (std::size_t i = 6; i < 6 + std::size(kAffectorNames); ++i) {
    std::vector<StoredWord> own;
    for (const StoredWord& word : words) {
      // Keeps a word only if all four of its bytes lie inside the block: one at offset size - 4
      // stays, one at size - 3 goes. The test looks at the offset and not at the class, so a force
      // word also lands in a collision or volume block long enough to hold it, where those bytes
      // may belong to another field.
      if (word.first + 4 <= kParticleKinds[i].size) own.push_back(word);
    }
    const auto kind = static_cast<std::uint8_t>(i);
    // Only the basic particle, kind 6, gets a material name; the null pointer leaves it out for
    // the rest.
    const char* material = i == 6 ? "smoke" : nullptr;
    seeds.push_back({kAffectorNames[i - 6],
                     StoredDefinitionInput(kind, StoredParticleDef(kParticleKinds[i].size, own, material))});
    // Picks out the orientated particle, kind 23, by its stored size, and adds a second
    // full-length seed that names a spawn definition.
    if (kParticleKinds[i].size == QyDefOrientatedParticleNode::STORED_ORIENTATED_SIZE) {
      const std::vector<StoredText> texts = {{QyDefOrientatedParticleNode::STORED_SPAWN_DEF, "Chunk"}};
      seeds.push_back({"orientated_spawn",
                       StoredDefinitionInput(kind, StoredParticleDef(kParticleKinds[i].size, own, texts))});
    }
    // Built again without any text, then cut to exactly one word less than the class needs, so the
    // block stops just before its last field word is complete.
    std::vector<std::uint8_t> shortBlock = StoredParticleDef(kParticleKinds[i].size, own);
    shortBlock.resize(kParticleKinds[i].size - 4);
    // The std::string conversion is needed because two C strings cannot be joined with a plus
    // sign.
    seeds.push_back({std::string(kAffectorNames[i - 6]) + "_short", StoredDefinitionInput(kind, shortBlock)});
  }
  // Rain and ripples with counts past the cap and a NaN multiplier's worth
  // of colour, the ripples' material by name; each four bytes short too.
  const std::vector<StoredWord> rain = {{QyDefRain::STORED_NUM_PARTICLES, 0xFFFFFFFFu},
                                        {QyDefRain::STORED_SPEED, StoredFloat(3.0f)},
                                        {QyDefRain::STORED_COLOUR_A, 0x7FC00000u}};
  // Unlike the rain's NaN, these are ordinary floats at awkward values: a scale of zero and an
  // alpha of 2.0. No size filter is applied to either list, so its offsets must belong to the
  // class it is written for.
  const std::vector<StoredWord> ripples = {{QyDefRipples::STORED_NUM_PARTICLES, 0xFFFFFFFFu},
                                           {QyDefRipples::STORED_SCALE_X, StoredFloat(0.0f)},
                                           {QyDefRipples::STORED_COLOUR_A, StoredFloat(2.0f)}};
  // Used by the full-length ripples seed only; the short one below is built without the name.
  const std::vector<StoredText> puddle = {{QyDefRipples::STORED_MATERIAL_NAME, "puddle"}};
  seeds.push_back(
      {"rain", StoredDefinitionInput(kRainKind, StoredParticleDef(kParticleKinds[kRainKind].size, rain))});
  seeds.push_back(
      {"ripples", StoredDefinitionInput(
                      kRipplesKind, StoredParticleDef(kParticleKinds[kRipplesKind].size, ripples, puddle))});
  // The same one-word cut as for the earlier kinds. The loop variable selects the table size, the
  // word list and the seed name together, so a third kind added here would be treated as ripples
  // unless those choices are extended.
  for (const std::uint8_t kind : {kRainKind, kRipplesKind}) {
    std::vector<std::uint8_t> shortBlock =
        StoredParticleDef(kParticleKinds[kind].size, kind == kRainKind ? rain : ripples);
    shortBlock.resize(kParticleKinds[kind].size - 4);
    seeds.push_back(
        {kind == kRainKind ? "rain_short" : "ripples_short", StoredDefinitionInput(kind, shortBlock)});
  }
  return seeds;
}
