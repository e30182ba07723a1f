#pragma once
// The shared body of the fuzz targets for stored definitions: the input's
// first byte picks the class, the rest is the class's stored block.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/QyDefNode.h"
#include "engine/core/QyNodePtr.h"
#include "fuzz/support/FuzzReporter.h"

/// One class a target decodes: how to make one, and its stored size.
struct StoredDefinitionKind {
  QyDefNode* (*make)();
  std::uint32_t size;
};

/// A seed: the kind byte, then the stored block.
inline std::vector<std::uint8_t> StoredDefinitionInput(std::uint8_t kind,
                                                       const std::vector<std::uint8_t>& block) {
  std::vector<std::uint8_t> input{kind};
  input.insert(input.end(), block.begin(), block.end());
  return input;
}

/// Loads the block into a new definition of the chosen kind and decodes its
/// fields; the definition when it loaded whole, else null. A fatal report
/// is a failure (these readers refuse bad input with a null result), and so
/// is a block short of the class's fields that loads.
inline QyNodePtr FuzzStoredDefinition(std::span<const StoredDefinitionKind> kinds, const std::uint8_t* data,
                                      std::size_t size) {
  SetThrowingFuzzReporter();
  if (size < 1 || kinds.empty()) return {};
  const StoredDefinitionKind& kind = kinds[data[0] % kinds.size()];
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
    return {};
  }
  QyNodePtr held(definition);
  if (!definition->FixupPointers()) return {};
  const bool loaded = definition->LoadStoredFields();
  if (loaded && !whole) std::abort();
  return loaded ? held : QyNodePtr{};
}
