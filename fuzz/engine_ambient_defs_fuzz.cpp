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
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/StoredBlockWriter.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

struct Kind {
  QyDefNode* (*make)();
  std::uint32_t size;
};

const Kind kKinds[] = {
    {[]() -> QyDefNode* { return new QyDefAmBXLiteObjectNode; }, QyDefAmBXLiteObjectNode::STORED_OBJECT_SIZE},
    {[]() -> QyDefNode* { return new QyDefAmBXLiteActionNode; }, QyDefAmBXLiteActionNode::STORED_ACTION_SIZE},
};

std::vector<std::uint8_t> Seed(std::uint8_t kind, std::uint32_t size) {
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
  std::vector<std::uint8_t> input{kind};
  const std::vector<std::uint8_t> block = writer.Finish();
  input.insert(input.end(), block.begin(), block.end());
  return input;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // These readers refuse bad input with a null result: a fatal report is a failure.
  SetThrowingFuzzReporter();
  if (size < 1) return 0;
  const Kind& kind = kKinds[data[0] % std::size(kKinds)];
  std::vector<std::uint8_t> block(data + 1, data + size);
  const bool whole = block.size() >= kind.size;
  // The harness owns the object: its stored reference count is the block's
  // one reference, whatever the input says.
  if (block.size() >= QyNodeBase::STORED_REF_COUNT + 4) {
    block[QyNodeBase::STORED_REF_COUNT] = 1;
    for (int i = 1; i < 4; ++i) block[QyNodeBase::STORED_REF_COUNT + i] = 0;
  }
  QyDefNode* definition = kind.make();
  if (!definition->LoadStoredBlock(std::move(block))) {
    QyNodePtr discard(definition);
    return 0;
  }
  QyNodePtr held(definition);
  if (!definition->FixupPointers()) return 0;
  const bool loaded = definition->LoadStoredFields();
  // A block short of the class's fields is always refused.
  Check(whole || !loaded);
  if (loaded && data[0] % 2 == 1) {
    const auto* action = static_cast<const QyDefAmBXLiteActionNode*>(definition);
    Check(action->GetLocations() <= 0x3FFu && action->GetActionType() <= 0xFFu &&
          action->GetSubType() <= 0xFFu);
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  return {{"object", Seed(0, kKinds[0].size)},
          {"action", Seed(1, kKinds[1].size)},
          {"object_short", Seed(0, kKinds[0].size - 8)},
          {"action_short", Seed(1, kKinds[1].size - 4)}};
}
