// Stored effect definitions: the first byte picks the class (filter colour,
// screen flash, TV screen, lightning, arc cylinder, branched lightning,
// spline lightning, follow spline), the
// rest is the stored block. A block short of the class's fields is refused;
// nothing is read outside the block.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/QyNodePtr.h"
#include "engine/effects/QyDefFilterColour.h"
#include "engine/effects/QyDefFollowSplineNode.h"
#include "engine/effects/QyDefSfxArcCylinderNode.h"
#include "engine/effects/QyDefSfxBranchedLightningNode.h"
#include "engine/effects/QyDefSfxLightningNode.h"
#include "engine/effects/QyDefSfxScreenFlash.h"
#include "engine/effects/QyDefSfxSplineLightningNode.h"
#include "engine/effects/QyDefSfxTV.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "fuzz/support/StoredDefinitionFuzz.h"
#include "tests/support/StoredBlockWriter.h"

namespace {

// Builds fuzz inputs for eight stored effect classes and runs them through one shared check. This
// table pairs a factory for each class with the byte size of its stored block, and a row's
// position is the kind number that EffectSeed tests and puts in its inputs. The fuzz entry point
// hands the table and the raw input to FuzzStoredDefinition, while FuzzSeeds walks the same table
// to make a starting input for each kind. Reordering the rows therefore changes what existing
// inputs mean and breaks the kind tests in EffectSeed.
const StoredDefinitionKind kEffectKinds[] = {
    {[]() -> QyDefNode* { return new QyDefFilterColour; }, QyDefFilterColour::STORED_FILTER_COLOUR_SIZE},
    {[]() -> QyDefNode* { return new QyDefSfxScreenFlash; }, QyDefSfxScreenFlash::STORED_FLASH_SIZE},
    {[]() -> QyDefNode* { return new QyDefSfxTV; }, QyDefSfxTV::STORED_TV_SIZE},
    {[]() -> QyDefNode* { return new QyDefSfxLightningNode; }, QyDefSfxLightningNode::STORED_LIGHTNING_SIZE},
    {[]() -> QyDefNode* { return new QyDefSfxArcCylinderNode; }, QyDefSfxArcCylinderNode::STORED_ARC_SIZE},
    {[]() -> QyDefNode* { return new QyDefSfxBranchedLightningNode; },
     QyDefSfxBranchedLightningNode::STORED_BRANCHED_SIZE},
    {[]() -> QyDefNode* { return new QyDefSfxSplineLightningNode; },
     QyDefSfxSplineLightningNode::STORED_SPLINE_SIZE},
    {[]() -> QyDefNode* { return new QyDefFollowSplineNode; }, QyDefFollowSplineNode::STORED_FOLLOW_SIZE},
};

// Makes one input for a kind: a block of the given size with chosen fields set to edge values. The
// text flag matters only to kinds 2, 6 and 7, which can refer to a string; the others ignore it.
std::vector<std::uint8_t> EffectSeed(std::uint8_t kind, std::uint32_t size, bool text) {
  StoredBlockWriter writer;
  // Writing the last word makes the block reach its size even when the kind sets no field, as for
  // kind 2 without text. For a size of 100 this is the word at 96.
  writer.U32(size - 4, 0);
  // The bit cast stores the float's own bits, so 0.5f becomes 0x3F000000; a plain conversion would
  // store 0.
  if (kind == 0) writer.U32(QyDefFilterColour::STORED_FILTER_COLOUR, std::bit_cast<std::uint32_t>(0.5f));
  if (kind == 1) {
    writer.U32(QyDefSfxScreenFlash::STORED_FLASH_LENGTH, std::bit_cast<std::uint32_t>(2.0f));
    writer.U32(QyDefSfxScreenFlash::STORED_FADE_STRATEGY, 1);
  }
  if (kind == 3) {
    // All bits set is the largest unsigned count, or -1 if read as signed, so the reader meets an
    // extreme either way.
    writer.U32(QyDefSfxLightningNode::STORED_ITERATIONS, 0xFFFFFFFFu);
    writer.U32(QyDefSfxLightningNode::STORED_THICKNESS, std::bit_cast<std::uint32_t>(0.5f));
  }
  if (kind == 4) writer.U32(QyDefSfxArcCylinderNode::STORED_PINCH, std::bit_cast<std::uint32_t>(-1.0f));
  if (kind == 5) writer.U32(QyDefSfxBranchedLightningNode::STORED_BRANCH_LEVELS, 0xFFFFFFFFu);
  if (kind == 6) {
    writer.U32(QyDefSfxSplineLightningNode::STORED_NUM_SEGMENTS, 0xFFFFFFFFu);
    if (text) writer.Fixup(QyDefSfxSplineLightningNode::STORED_TARGET0 + 8, writer.AppendText("Target"));
  }
  if (kind == 7) {
    writer.U32(QyDefFollowSplineNode::STORED_FLAGS, 0xFFFFFFFFu);
    // A zero duration is kept together with every flag bit set, so both extremes meet in one
    // block.
    writer.U32(QyDefFollowSplineNode::STORED_FLIGHT_TIME, 0);
    if (text) writer.Fixup(QyDefFollowSplineNode::STORED_CP_UID + 12, writer.AppendText("Target"));
  }
  if (kind == 2 && text) writer.Fixup(QyDefSfxTV::STORED_TRACK_MATERIAL, writer.AppendText("Static"));
  return StoredDefinitionInput(kind, writer.Finish());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // These readers refuse bad input with a null result: a fatal report is a failure.
  SetThrowingFuzzReporter();
  // An exception from the reporter is not caught here, so it leaves the function and ends the run
  // as a failure.
  FuzzStoredDefinition(kEffectKinds, data, size);
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  std::vector<FuzzSeed> seeds;
  const char* names[] = {"filter_colour",    "screen_flash", "tv",
                         "lightning",        "arc_cylinder", "branched_lightning",
                         "spline_lightning", "follow_spline"};
  // The names are matched to the table by index: a row added without a name would read past the
  // end of the names.
  for (std::size_t i = 0; i < std::size(kEffectKinds); ++i)
    seeds.push_back({names[i], EffectSeed(static_cast<std::uint8_t>(i), kEffectKinds[i].size, false)});
  seeds.push_back({"tv_material", EffectSeed(2, kEffectKinds[2].size, true)});
  seeds.push_back({"spline_lightning_targets", EffectSeed(6, kEffectKinds[6].size, true)});
  seeds.push_back({"follow_spline_names", EffectSeed(7, kEffectKinds[7].size, true)});
  // Asks for eight bytes less than the class's stored size, to start the fuzzer near the size
  // check.
  seeds.push_back({"screen_flash_short", EffectSeed(1, kEffectKinds[1].size - 8, false)});
  return seeds;
}
