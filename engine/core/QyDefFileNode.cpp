#include "engine/core/QyDefFileNode.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyFile.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyLoadRefusal.h"
#include "engine/core/QyResNode.h"
#include "engine/core/QySceneLinks.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QyStoredBlock.h"

namespace {

// The editor icon of the class.
constexpr const char* kDefFileNodeIcon = "Icons/QyFileNode.bmp";

// The stored form of an array: count, capacity, growth step (16 bits),
// flag bits (16 bits), a word, storage slot.
constexpr std::uint32_t kArrayCount = 0;
constexpr std::uint32_t kArrayCapacity = 4;
constexpr std::uint32_t kArrayGrowthStep = 8;

// Reads the 24-byte head of a block at the file's current position into
// `head`, prefilled as a block of no class ("QMUK" and zeros) so that a
// short read leaves a tag no class has.
bool ReadBlockHead(QyFile& file, std::array<std::uint8_t, QY_BLOCK_HEADER_SIZE>& head) {
  head.fill(0);
  head[QY_BLOCK_TAG] = 'Q';
  head[QY_BLOCK_TAG + 1] = 'M';
  head[QY_BLOCK_TAG + 2] = 'U';
  head[QY_BLOCK_TAG + 3] = 'K';
  return file.ReadExact(QY_BLOCK_HEADER_SIZE, head.data());
}

// Writes why the package refused a part of itself; false.
bool Refuse(const QyDefFileNode& package, const char* reason, std::uint64_t offset) {
  return QyRefuseLoad("QyDefFileNode", package.GetName() ? package.GetName() : "", reason, offset);
}

}  // namespace

QyDefFileNode::QyDefFileNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  m_aDefinitions.Reserve(16);
  m_aInstances.Reserve(16);
}

QyDefFileNode::~QyDefFileNode() {
  // Whatever still refers to the headers forgets them before they go.
  ForgetHeaders();
}

QY_DEFINE_CLASS(QyDefFileNode, QyDefNode, "QMDF", STORED_FILE_SIZE, QyFileManager::Find())

void QyDefFileNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(kDefFileNodeIcon, kDefFileNodeIcon);
}

void QyDefFileNode::SetName(const char* text) {
  // The package's name is its own even though the package is a loaded block:
  // "FromFile" is lifted for the call.
  const std::uint32_t fromFile = GetBaseFlags() & QY_BASEFLAG_FROMFILE;
  SetBaseFlags(GetBaseFlags() & ~fromFile);
  QyDefNode::SetName(text);
  SetBaseFlags(GetBaseFlags() | fromFile);
}

QyChunkHeaderBase* QyDefFileNode::GetHeader(std::uint32_t index) const {
  return index < m_aHeaders.size() ? m_aHeaders[index].header.get() : nullptr;
}

QyDefNode* QyDefFileNode::GetHeaderDefinition(std::uint32_t index) const {
  const QyChunkHeaderBase* header = GetHeader(index);
  return header ? header->GetDefinition() : nullptr;
}

// --- Decoding
// ----------------------------------------------------------------------

bool QyDefFileNode::LoadStoredFields() {
  if (!QyDefNode::LoadStoredFields()) return Refuse(*this, "definition fields", 0);
  const QyByteReader bytes = GetStoredBytes();
  if (!bytes.Has(0, STORED_FILE_SIZE)) return Refuse(*this, "block shorter than a package", 0);

  // Both arrays are filled on load; a file cannot hold live references.
  for (const std::uint32_t array : {STORED_DEFINITIONS, STORED_INSTANCES}) {
    if (*bytes.ReadU32LE(array + kArrayCount) != 0 || *bytes.ReadU32LE(array + kArrayCapacity) != 0)
      return Refuse(*this, "stored array not empty", array);
  }

  // The header list: `count` headers from the first slot along the next
  // slots, each wholly inside the block, none listed twice.
  const std::uint32_t count = *bytes.ReadU32LE(STORED_HEADER_COUNT);
  // Distinct headers start at distinct offsets of the block.
  if (count > bytes.Size()) return Refuse(*this, "header count beyond the block", STORED_HEADER_COUNT);
  // Grown as the list proves itself, so a count the list does not back
  // allocates nothing much.
  std::vector<HeaderSlot> headers;
  headers.reserve(std::min<std::size_t>(count, bytes.Size() / QyChunkHeaderBase::STORED_SIZE));
  std::vector<bool> listed(bytes.Size(), false);
  std::uint32_t slot = STORED_FIRST_HEADER;
  std::optional<std::uint32_t> next = GetRelocatedTarget(slot);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!next) return Refuse(*this, "header list shorter than its count", slot);
    const std::uint32_t at = *next;
    if (!bytes.Has(at, QyChunkHeaderBase::STORED_SIZE)) return Refuse(*this, "header outside the block", at);
    if (listed[at]) return Refuse(*this, "header listed twice", at);
    const std::uint32_t instanceSize = *bytes.ReadU32LE(at + QyChunkHeaderBase::STORED_INSTANCE_SIZE);
    if (!bytes.Has(at, std::max<std::uint32_t>(instanceSize, QyChunkHeaderBase::STORED_SIZE)))
      return Refuse(*this, "header's fields outside the block", at);
    if (!QyChunkHeaderBase::ReadStoredText(*this, at + QyChunkHeaderBase::STORED_NAME) ||
        !QyChunkHeaderBase::ReadStoredText(*this, at + QyChunkHeaderBase::STORED_SECOND_NAME)) {
      return Refuse(*this, "header name outside the block or without its end", at);
    }
    listed[at] = true;
    headers.emplace_back().offset = at;
    slot = at + QyChunkHeaderBase::STORED_NEXT;
    next = GetRelocatedTarget(slot);
  }

  m_aHeaders = std::move(headers);
  m_uiLoadFlags = *bytes.ReadU32LE(STORED_LOAD_FLAGS);
  m_aDefinitions = QyNodePtrArray(*bytes.ReadU16LE(STORED_DEFINITIONS + kArrayGrowthStep));
  m_aInstances = QyNodePtrArray(*bytes.ReadU16LE(STORED_INSTANCES + kArrayGrowthStep));
  return true;
}

// --- Building
// ----------------------------------------------------------------------

QyDefFileNode* QyDefFileNode::ms_pBuilding = nullptr;

int QyDefFileNode::OnLoaded() {
  const std::string fileName =
      std::string(GetName() ? GetName() : "") + QyFileManager::GetDataExtension().GetText();
  if (QyFileManager* files = QyFileManager::Find())
    m_pPackageFile.reset(files->OpenFile(fileName.c_str(), false));
  const std::uint32_t count = GetHeaderCount();
  QyDefFileNode* const outer = ms_pBuilding;
  ms_pBuilding = this;
  for (std::uint32_t i = 0; i < count; ++i) BuildFromChunkHeader(i);
  ms_pBuilding = outer;
  m_pPackageFile.reset();

  if (QyManagerBase* manager = GetManager()) manager->AddDefNode(this);

  for (std::uint32_t i = 0; i < count; ++i) {
    const QyChunkHeaderBase* header = GetHeader(i);
    QyDefNode* definition = header ? header->GetDefinition() : nullptr;
    if (!definition) continue;
    definition->SetBaseFlags(definition->GetBaseFlags() & ~QY_BASEFLAG_ACTIVEDEBUGRENDER);
    if (header->GetParentIndex() == -1) PlaceCameraInArea(*definition);
  }

  // The parent a header names: an index beyond the list (negative ones
  // included) or the header's own gives none.
  auto parentOf = [&](std::uint32_t i) -> std::int64_t {
    const QyChunkHeaderBase* header = GetHeader(i);
    if (!header || header->GetParentIndex() == -1) return -1;
    const auto parentIndex = static_cast<std::uint32_t>(header->GetParentIndex());
    return parentIndex >= count || parentIndex == i ? -1 : std::int64_t{parentIndex};
  };
  // A header hangs under its parent only when its chain of parents reaches a
  // root (or comes back on itself: `AddChild` refuses the link that would
  // close the loop) within the depth limit: instancing, releasing and the
  // loop check all walk the tree, so its depth bounds their stack and time.
  std::vector<std::uint32_t> walk(count, 0);
  bool tooDeep = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t steps = 0;
    for (std::int64_t at = parentOf(i); at >= 0 && walk[static_cast<std::size_t>(at)] != i + 1;
         at = parentOf(static_cast<std::uint32_t>(at))) {
      walk[static_cast<std::size_t>(at)] = i + 1;
      if (++steps > kMaxDefinitionDepth) break;
    }
    if (steps > kMaxDefinitionDepth) {
      tooDeep = true;
      continue;
    }
    const std::int64_t parentIndex = parentOf(i);
    if (parentIndex < 0) continue;
    QyDefNode* definition = GetHeader(i)->GetDefinition();
    QyDefNode* parent = GetHeaderDefinition(static_cast<std::uint32_t>(parentIndex));
    if (definition && parent && !definition->GetParent()) parent->AddChild(definition);
  }
  if (tooDeep) Refuse(*this, "definitions nested deeper than the limit stay unlinked", 0);
  return 1;
}

void QyDefFileNode::PlaceCameraInArea(QyDefNode& camera) {
  if (!camera.IsCameraDefinition()) return;
  QyAreaLinks* areas = QyAreaLinks::Find();
  const QyMatrix44* matrix = camera.GetDefMatrix();
  if (!areas || !matrix) return;
  // The translation row is the camera's position.
  const QyVector3 position(matrix->m[3][0], matrix->m[3][1], matrix->m[3][2]);
  const QyNodePtr area = areas->FindDefAreaAtPoint(position);
  if (auto* areaDefinition = dynamic_cast<QyDefNode*>(area.Get())) areaDefinition->AddChildFirst(&camera);
}

bool QyDefFileNode::BuildFromChunkHeader(std::uint32_t index) {
  if (index >= m_aHeaders.size()) return false;
  HeaderSlot& slot = m_aHeaders[index];
  const QyByteReader bytes = GetStoredBytes();
  const std::uint32_t tag = *bytes.ReadU32LE(slot.offset + QyChunkHeaderBase::STORED_CLASS_ID);
  const std::uint32_t instanceSize = *bytes.ReadU32LE(slot.offset + QyChunkHeaderBase::STORED_INSTANCE_SIZE);
  QyClassDesc* desc = nullptr;
  if (!QyClassRegistry::FindVTable(&desc, tag, instanceSize) || !desc->GetClassId().m_pClass)
    return Refuse(*this, "header of no registered class", slot.offset);
  std::unique_ptr<QyDummyBaseClass> made(desc->GetClassId().m_pClass->CreateNew());
  auto* header = dynamic_cast<QyChunkHeaderBase*>(made.get());
  if (!header || !header->LoadStored(*this, slot.offset))
    return Refuse(*this, "header's fields", slot.offset);
  static_cast<void>(made.release());  // the slot owns it now
  slot.header.reset(header);

  header->CreateDefNode();
  QyDefNode* definition = header->GetDefinition();
  if (!definition) return true;
  definition->SetBaseFlags(definition->GetBaseFlags() | QY_BASEFLAG_CREATIONFROMFILE);
  if (header->GetDataOffset() != 0 && !LoadResource(*header, *definition)) header->SetParentIndex(-1);
  m_aDefinitions.Add(definition);
  definition->SetBaseFlags(definition->GetBaseFlags() & ~QY_BASEFLAG_UNLISTED);
  return true;
}

bool QyDefFileNode::LoadResource(const QyChunkHeaderBase& header, QyDefNode& definition) {
  QyFile* file = m_pPackageFile.get();
  if (!file) return Refuse(*this, "resource without its package file", header.GetDataOffset());
  const std::uint32_t fileSize = file->GetSize();
  const std::uint32_t at = header.GetDataOffset();
  if (at > fileSize || fileSize - at < QY_BLOCK_HEADER_SIZE || !file->Seek(at))
    return Refuse(*this, "resource block head beyond the file", at);
  std::array<std::uint8_t, QY_BLOCK_HEADER_SIZE> head;
  if (!ReadBlockHead(*file, head)) return Refuse(*this, "resource block head unreadable", at);
  const QyByteReader headBytes(head);
  const std::uint32_t tag = *headBytes.ReadU32LE(QY_BLOCK_TAG);
  const std::uint32_t blockSize = *headBytes.ReadU32LE(QY_BLOCK_SIZE);
  const std::uint32_t instanceSize = *headBytes.ReadU32LE(QY_BLOCK_INSTANCE_SIZE);

  // The class first, so that the block's size is checked against it before
  // anything is allocated.
  QyClassDesc* desc = nullptr;
  if (!QyClassRegistry::FindVTable(&desc, tag, instanceSize) || !desc->GetClassId().m_pClass)
    return Refuse(*this, "resource block of no registered class", at);
  if (blockSize < QY_BLOCK_HEADER_SIZE || blockSize < instanceSize || blockSize > fileSize - at)
    return Refuse(*this, "resource block size below its class's or beyond the file", at + QY_BLOCK_SIZE);

  std::vector<std::uint8_t> block(blockSize);
  // The table slot means nothing in a file; the identity is kept.
  std::copy(head.begin() + QY_BLOCK_TAG, head.end(), block.begin() + QY_BLOCK_TAG);
  if (!file->ReadExact(blockSize - QY_BLOCK_HEADER_SIZE, block.data() + QY_BLOCK_HEADER_SIZE))
    return Refuse(*this, "resource block unreadable", at);

  std::unique_ptr<QyDummyBaseClass> made(desc->GetClassId().m_pClass->CreateNew());
  auto* resource = dynamic_cast<QyResNode*>(made.get());
  // The stored count is the block's own reference and nothing else: with
  // none the block would be freed while its definition still holds it, with
  // more it could never be freed.
  if (!resource || !resource->LoadStoredBlock(std::move(block)) || resource->GetRefCount() != 1 ||
      !resource->FixupPointers() || !resource->LoadStoredFields()) {
    return Refuse(*this, "resource block's fields", at);
  }
  static_cast<void>(made.release());  // the definition owns it now
  definition.SetResource(resource);
  resource->PostCreate();
  resource->OnLoaded();
  resource->CommitFullState();
  resource->Reset();
  resource->Commit();
  return true;
}

// --- Instances and release
// -------------------------------------------------------------

void QyDefFileNode::AddInstanceTree(QySgNode* node) {
  if (!node) return;
  // Depth first without recursion (a tree may be as deep as the package is
  // long): the node, then its children's trees in order.
  std::vector<QySgNode*> pending{node};
  while (!pending.empty()) {
    QySgNode* current = pending.back();
    pending.pop_back();
    current->CommitFullState();
    current->Reset();
    current->Commit();
    current->SetBaseFlags((current->GetBaseFlags() & ~QY_BASEFLAG_UNLISTED) | QY_BASEFLAG_AUTOINSTANCE);
    m_aInstances.Add(current);
    // Children are pushed last first, so the first comes off first.
    const std::size_t mark = pending.size();
    for (QySgNode* child = current->GetFirstChild(); child; child = child->GetNextSibling()) {
      pending.push_back(child);
    }
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(mark), pending.end());
  }
}

void QyDefFileNode::ForgetHeaders() {
  for (HeaderSlot& slot : m_aHeaders) {
    QyChunkHeaderBase* header = slot.header.get();
    if (!header) continue;
    if (QyDefNode* definition = header->GetDefinition()) {
      if (definition->GetChunkHeader() == header) definition->SetChunkHeader(nullptr);
      header->SetDefinition(nullptr);
    }
  }
}

void QyDefFileNode::OnRelease() {
  SetName(nullptr);
  QyDefNode::OnRelease();
  for (std::uint32_t i = m_aInstances.GetCount(); i > 0; --i) {
    if (QyNodeBase* instance = m_aInstances[i - 1].Get()) instance->Detach();
  }
  m_aInstances.Clear();
  ForgetHeaders();
  for (std::uint32_t i = 0; i < m_aDefinitions.GetCount(); ++i) {
    if (QyNodeBase* definition = m_aDefinitions[i].Get()) definition->Detach();
  }
  m_aDefinitions.Clear();
}
