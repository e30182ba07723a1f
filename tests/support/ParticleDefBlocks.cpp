#include "tests/support/ParticleDefBlocks.h"

#include "engine/core/QyDefNode.h"
#include "tests/support/StoredBlockWriter.h"

std::vector<std::uint8_t> StoredParticleDef(std::uint32_t size, const std::vector<StoredWord>& words,
                                            const char* material) {
  StoredBlockWriter writer;
  writer.U32(size - 4, 0);
  for (const StoredWord& word : words) writer.U32(word.first, word.second);
  if (material) writer.Fixup(532, writer.AppendText(material));
  return writer.Finish();
}

std::vector<std::uint8_t> StoredParticleDef(std::uint32_t size, const std::vector<StoredWord>& words,
                                            const std::vector<StoredText>& texts) {
  StoredBlockWriter writer;
  writer.U32(size - 4, 0);
  for (const StoredWord& word : words) writer.U32(word.first, word.second);
  for (const StoredText& text : texts) writer.Fixup(text.first, writer.AppendText(text.second));
  return writer.Finish();
}

bool DecodeStoredParticleDef(QyDefNode& definition, const std::vector<std::uint8_t>& block) {
  if (!definition.LoadStoredBlock(block)) return false;
  // The block sets the count to its own one reference, which a loaded object
  // keeps to its end: the caller's reference is counted again on top.
  definition.AddRef();
  return definition.FixupPointers() && definition.LoadStoredFields();
}
