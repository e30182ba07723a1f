/*
 * Decodes the common head of a stored chunk header and carries its values over to the definition
 * built from it. `LoadStored` copies the numbers out of the root block and resolves both text
 * slots through the block's relocated targets. A derived class's `CreateDefNode` then passes its
 * new definition to `AttachDefNode`, so loading has to come first for the masks and texts to
 * arrive.
 */
#include "engine/core/QyChunkHeaderBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodeBase.h"

QyChunkHeaderBase::QyChunkHeaderBase() = default;

QyChunkHeaderBase::~QyChunkHeaderBase() = default;

QyChunkHeaderBase* QyChunkHeaderBase::CreateNew() {
  return new QyChunkHeaderBase;
}

QY_DEFINE_CLASS_DESC(QyChunkHeaderBase)

void QyChunkHeaderBase::RegisterClass() {
  StaticClassDesc()->RegisterNameAndSize("QyChunkHeaderBase", STORED_SIZE);
}

std::optional<const char*> QyChunkHeaderBase::ReadStoredText(const QyNodeBase& block, std::uint32_t slot) {
  const std::optional<std::uint32_t> target = block.GetRelocatedTarget(slot);
  // An engaged optional holding null means "no text", which is allowed. Returning an empty
  // optional here would make `LoadStored` refuse a header that merely has no second text.
  if (!target) return static_cast<const char*>(nullptr);
  const std::optional<std::string_view> text = block.GetStoredBytes().ReadText(*target);
  if (!text) return std::nullopt;
  return text->data();
}

bool QyChunkHeaderBase::LoadStored(const QyNodeBase& block, std::uint32_t offset) {
  const QyByteReader bytes = block.GetStoredBytes();
  // This range check is what allows the unchecked dereferences below. Both texts are resolved
  // before the first member is written, so a refused header keeps its former values.
  if (!bytes.Has(offset, STORED_SIZE)) return false;
  const std::optional<const char*> name = ReadStoredText(block, offset + STORED_NAME);
  const std::optional<const char*> secondName = ReadStoredText(block, offset + STORED_SECOND_NAME);
  if (!name || !secondName) return false;
  m_cClassId.m_uiTag = *bytes.ReadU32LE(offset + STORED_CLASS_ID);
  m_cClassId.m_uiBlockSize = *bytes.ReadU32LE(offset + STORED_CLASS_ID + 4);
  m_cClassId.m_uiInstanceSize = *bytes.ReadU32LE(offset + STORED_INSTANCE_SIZE);
  m_uiWord24 = *bytes.ReadU32LE(offset + STORED_WORD_24);
  m_uiDataOffset = *bytes.ReadU32LE(offset + STORED_DATA_OFFSET);
  m_pcName = *name;
  m_pcSecondName = *secondName;
  m_uiWord48 = *bytes.ReadU32LE(offset + STORED_WORD_48);
  m_iParentIndex = *bytes.ReadI32LE(offset + STORED_PARENT_INDEX);
  // A definition is made in memory: "FromFile" would have it freed while it
  // is still referenced, and its instances with it.
  m_uiBaseFlagMask = *bytes.ReadU32LE(offset + STORED_BASE_FLAGS) & ~QY_BASEFLAG_FROMFILE;
  m_uiSecondFlagMask = *bytes.ReadU32LE(offset + STORED_SECOND_FLAGS);
  m_pDefinition = nullptr;
  return true;
}

void QyChunkHeaderBase::AttachDefNode(QyDefNode* definition) {
  if (!definition) return;
  // ORing keeps the bits the definition already has: 0x5 with a mask of 0x2 gives 0x7. A mask can
  // set bits, never clear them.
  definition->SetBaseFlags(definition->GetBaseFlags() | m_uiBaseFlagMask);
  definition->SetSecondFlags(definition->GetSecondFlags() | m_uiSecondFlagMask);
  definition->SetName(m_pcName);
  definition->SetSecondName(m_pcSecondName);
  // A definition without a manager joins no list, but is still linked with its header below.
  if (QyManagerBase* manager = definition->GetManager()) manager->AppendDefNode(definition);
  m_pDefinition = definition;
  definition->SetChunkHeader(this);
}
