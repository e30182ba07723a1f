// Stored ambient-device definitions: the first byte picks the class (object
// or action definition), the rest is the stored block. A block short of the
// class's fields is refused; nothing is read outside the block.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/ambient/QyDefAmBXLiteActionNode.h"
#include "engine/ambient/QyDefAmBXLiteObjectNode.h"
#include "engine/core/QyNodePtr.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "fuzz/support/StoredDefinitionFuzz.h"
#include "tests/support/StoredBlockWriter.h"

namespace {

const StoredDefinitionKind kAmbientKinds[] = {
    {[]() -> QyDefNode* { return new QyDefAmBXLiteObjectNode; }, QyDefAmBXLiteObjectNode::STORED_OBJECT_SIZE},
    {[]() -> QyDefNode* { return new QyDefAmBXLiteActionNode; }, QyDefAmBXLiteActionNode::STORED_ACTION_SIZE},
};

std::vector<std::uint8_t> AmbientSeed(std::uint8_t kind, std::uint32_t size) {
  StoredBlockWriter writer;
  writer.U32(size - 4, 0);
  if (kind == 0) {
    writer.U32(QyDefAmBXLiteObjectNode::STORED_FALLOFF_TYPE, 1);
    writer.U32(QyDefAmBXLiteObjectNode::STORED_FALLOFF_POWER, 2);
    writer.U32(QyDefAmBXLiteObjectNode::STORED_CATEGORY, 2);
    writer.U32(QyDefAmBXLiteObjectNode::STORED_VALUES, std::bit_cast<std::uint32_t>(0.5f));
  } else {
    writer.U32(QyDefAmBXLiteActionNode::STORED_DURATION, std::bit_cast<std::uint32_t>(0.5f));
    writer.U32(QyDefAmBXLiteActionNode::STORED_ACTION_WORD, (1u << 9) | 0x1FFu);
    writer.U32(QyDefAmBXLiteActionNode::STORED_VALUES, std::bit_cast<std::uint32_t>(1.0f));
  }
  return StoredDefinitionInput(kind, writer.Finish());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // These readers refuse bad input with a null result: a fatal report is a failure.
  SetThrowingFuzzReporter();
  const QyNodePtr definition = FuzzStoredDefinition(kAmbientKinds, data, size);
  if (definition && data[0] % 2 == 1) {
    const auto* action = static_cast<const QyDefAmBXLiteActionNode*>(definition.Get());
    FuzzCheck(action->GetLocations() <= 0x3FFu && action->GetActionType() <= 0xFFu &&
              action->GetSubType() <= 0xFFu);
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  return {{"object", AmbientSeed(0, kAmbientKinds[0].size)},
          {"action", AmbientSeed(1, kAmbientKinds[1].size)},
          {"object_short", AmbientSeed(0, kAmbientKinds[0].size - 8)},
          {"action_short", AmbientSeed(1, kAmbientKinds[1].size - 4)}};
}
