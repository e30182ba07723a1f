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

bool DecodeStoredParticleDef(QyDefNode& definition, const std::vector<std::uint8_t>& block) {
  return definition.LoadStoredBlock(block) && definition.FixupPointers() && definition.LoadStoredFields();
}
