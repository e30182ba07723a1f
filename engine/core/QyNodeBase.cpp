#include "engine/core/QyNodeBase.h"

#include <algorithm>
#include <cstring>

#include "engine/common/QyFatal.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyMessage.h"
#include "engine/core/QyMessageHandlerBase.h"

// A loaded object's block and the pointer slots its fix-up table relates
// (slot offset, target offset), in table order.
struct QyNodeBase::StoredBlock {
  std::vector<std::uint8_t> bytes;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> relocations;
};

namespace {

// Message types a node handles itself when a message carries no handler.
constexpr std::uint32_t kMessageSetFlags = 2;
constexpr std::uint32_t kMessageClearFlags = 3;

}  // namespace

QyNodeBase::QyNodeBase() = default;

QyNodeBase::~QyNodeBase() {
  // Texts inside the stored block go with the block.
  if (m_bOwnsName) delete[] m_pcName;
  if (m_bOwnsSecondName) delete[] m_pcSecondName;
}

QyNodeBase* QyNodeBase::CreateNew() {
  return new QyNodeBase;
}

QY_DEFINE_CLASS_DESC(QyNodeBase)

void QyNodeBase::RegisterClass() {
  StaticClassDesc()->RegisterRoot("QyNodeBase", QyClassId{QyMakeTag("QCNB")}, STORED_SIZE, new QyNodeBase);
}

void QyNodeBase::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetColour(255, 232, 232);
  if (!attributes) return;
  constexpr std::uint32_t kShown = QY_ATTRFLAG_NOCOLLECT;
  constexpr std::uint32_t kDerived = QY_ATTRFLAG_READONLY | QY_ATTRFLAG_NOCOLLECT;
  attributes->AddValue("m_cClassId", QyAttrType(QY_DATATYPE_CLASSID, QY_ATTRKIND_VALUE, kDerived),
                       &m_cClassId);
  attributes->AddValue("m_uiBaseFlags", QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_VALUE, QY_ATTRFLAG_SAVED),
                       &m_uiBaseFlags);
  attributes->AddValue("m_pcName", QyAttrType(QY_DATATYPE_NODENAME, QY_ATTRKIND_VALUE, kShown), &m_pcName);
  // The count is an atomic word of the same size; it is shown, never set.
  static_assert(sizeof m_iRefCount == sizeof(std::uint32_t));
  attributes->AddValue("m_uiRefCount", QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_VALUE, kDerived),
                       &m_iRefCount);
  // Single bits of the base flags.
  const struct {
    const char* name;
    std::uint32_t flags;
    std::int32_t bit;
  } kFlagBits[] = {
      {"m_Enabled", kShown, 0},           {"m_ActiveRender", kShown, 7}, {"m_ActiveUpdate", kShown, 8},
      {"m_ActiveDebugRender", kShown, 6}, {"FromFile", kDerived, 1},     {"CreationFromFile", kDerived, 31},
      {"AutoInstance", kDerived, 24},
  };
  for (const auto& flag : kFlagBits) {
    attributes->AddValue(flag.name, QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_FLAG, flag.flags), &m_uiBaseFlags)
        ->SetBitIndex(flag.bit);
  }
  const std::uint32_t action = QyAttrType(QY_DATATYPE_NONE, QY_ATTRKIND_ACTION, kShown);
  attributes->AddAction("Preview", action, 0x40005);
  attributes->AddAction("Stop", action, 0x40007);
}

void QyNodeBase::CollectChangedAttributes(QyAttributeList* list) {
  QyClassDesc::CollectChangedAttributes(GetClassDesc(), this, list);
}

void QyNodeBase::ApplyAttributes(QyAttributeList* list) {
  QyClassDesc::ApplyAttributes(GetClassDesc(), this, list);
}

void QyNodeBase::SetClassIdentity(const QyClassId& identity) {
  m_cClassId = identity;
}

void QyNodeBase::AssignText(char*& slot, bool& owned, const char* text) {
  if (owned) delete[] slot;
  slot = nullptr;
  owned = false;
  if (!text) return;
  // Bytes below 33 as signed chars: blanks, controls and everything from 128.
  // The terminator is never skipped.
  while (*text != '\0' && static_cast<signed char>(*text) < 33) ++text;
  const std::size_t length = std::strlen(text);
  slot = new char[length + 1];
  std::memcpy(slot, text, length + 1);
  owned = true;
}

void QyNodeBase::SetName(const char* text) {
  if (IsFromFile()) return;
  QyApp::NoteSgNamingChange();
  AssignText(m_pcName, m_bOwnsName, text);
}

void QyNodeBase::SetSecondName(const char* text) {
  if (IsFromFile()) return;
  AssignText(m_pcSecondName, m_bOwnsSecondName, text);
}

QyManagerBase* QyNodeBase::GetManager() const {
  QyClassDesc* desc = GetClassDesc();
  return desc ? desc->GetManager() : nullptr;
}

void QyNodeBase::OnRelease() {
  if (!IsFromFile()) SetName(nullptr);
  if (m_pUserData) {
    QyDummyBaseClass* data = m_pUserData;
    m_pUserData = nullptr;
    data->Discard();
  }
}

int QyNodeBase::CommitFullState() {
  CommitBaseFlags();
  CommitTransform();
  return 1;
}

QyString QyNodeBase::GetDebugText() {
  return QyString();
}

void QyNodeBase::HandleMessage(const QyMessage& message) {
  if (QyMessageHandlerBase* handler = message.GetHandler()) {
    handler->Handle(message);
    return;
  }
  if (!message.IsFlagged()) return;
  // "FromFile" tells how the object's life ends; a message never changes it.
  const std::uint32_t mask = message.GetMessageIndex() & ~static_cast<std::uint32_t>(QY_BASEFLAG_FROMFILE);
  switch (message.GetHandlerIndex()) {
    case kMessageSetFlags:
      m_uiBaseFlags |= mask;
      break;
    case kMessageClearFlags:
      m_uiBaseFlags &= ~mask;
      break;
    default:
      break;
  }
}

int QyNodeBase::ReleaseLast(std::int32_t remaining) {
  const bool fromFile = IsFromFile();
  if (remaining == 1) {
    if (!fromFile) return 1;
    // A loaded object ends when only its block's own reference is left: its
    // hook runs, then only its storage goes (the destructors skip their
    // effects on a loaded object).
    CallOnRelease();
    delete this;
    return 1;
  }
  if (remaining == 0) {
    if (fromFile) return 0;
    CallOnRelease();
    QyNodeBase::OnRelease();
    if (!IsFromFile()) delete this;
    return 0;
  }
  if (fromFile) return remaining;
  // More releases than references: the object may already be gone, so
  // nothing of it is touched any more.
  QyReportFatalF(__FILE__, __LINE__, "QyNodeBase::Release: release without a matching reference (count %d)",
                 remaining);
  return remaining;
}

bool QyNodeBase::LoadStoredBlock(std::vector<std::uint8_t> block) {
  if (m_pStored) return false;
  const QyByteReader bytes(block);
  if (!bytes.Has(0, STORED_SIZE)) return false;
  const std::uint32_t flags = *bytes.ReadU32LE(STORED_BASE_FLAGS);
  if ((flags & QY_BASEFLAG_FROMFILE) == 0) return false;

  m_cClassId.m_uiTag = *bytes.ReadU32LE(STORED_CLASS_ID);
  m_cClassId.m_uiBlockSize = *bytes.ReadU32LE(STORED_CLASS_ID + 4);
  m_cClassId.m_uiInstanceSize = *bytes.ReadU32LE(STORED_CLASS_ID + 12);
  m_uiBaseFlags = flags;
  m_uiUid = *bytes.ReadU32LE(STORED_UID);
  m_uiSecondFlags = *bytes.ReadU32LE(STORED_SECOND_FLAGS);
  m_iRefCount.store(*bytes.ReadI32LE(STORED_REF_COUNT), std::memory_order_relaxed);
  m_uiFixupCount = *bytes.ReadU32LE(STORED_FIXUP_COUNT);
  m_uiFixupOffset = *bytes.ReadU32LE(STORED_FIXUP_OFFSET);
  m_uiWord72 = *bytes.ReadU32LE(STORED_WORD_72);
  m_uiWord76 = *bytes.ReadU32LE(STORED_WORD_76);

  // Any name set before loading is replaced by the block's (slots read at
  // fix-up time); until then the object has none.
  QyApp::NoteSgNamingChange();
  AssignText(m_pcName, m_bOwnsName, nullptr);
  AssignText(m_pcSecondName, m_bOwnsSecondName, nullptr);
  m_pStored = std::make_unique<StoredBlock>();
  m_pStored->bytes = std::move(block);
  return true;
}

QyByteReader QyNodeBase::GetStoredBytes() const {
  if (!m_pStored) return QyByteReader();
  return QyByteReader(m_pStored->bytes);
}

std::optional<std::uint32_t> QyNodeBase::GetRelocatedTarget(std::uint32_t fieldOffset) const {
  if (!m_pStored) return std::nullopt;
  // Sorted by slot, one entry per slot (see `FixupPointers`).
  const auto& relocations = m_pStored->relocations;
  const auto it =
      std::lower_bound(relocations.begin(), relocations.end(), fieldOffset,
                       [](const auto& entry, std::uint32_t field) { return entry.first < field; });
  if (it == relocations.end() || it->first != fieldOffset) return std::nullopt;
  return it->second;
}

bool QyNodeBase::FixupPointers() {
  if (!m_pStored) return m_uiFixupCount == 0;
  const QyByteReader bytes(m_pStored->bytes);
  std::optional<std::vector<QyByteReader::FixupEntry>> table =
      bytes.ReadFixupTable(m_uiFixupOffset, m_uiFixupCount);
  if (!table) return false;

  std::vector<std::pair<std::uint32_t, std::uint32_t>> relocations;
  relocations.reserve(table->size());
  for (const QyByteReader::FixupEntry& entry : *table) {
    if (QyByteReader::IsSkipped(entry)) continue;
    relocations.emplace_back(entry.m_uiFieldOffset, entry.m_uiTargetOffset);
  }
  // Kept sorted by slot with one entry per slot, so that large blocks (a
  // package root with its chunk headers) are looked up in logarithmic time.
  // A later entry for the same slot overwrites an earlier one.
  std::stable_sort(relocations.begin(), relocations.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::pair<std::uint32_t, std::uint32_t>> unique;
  unique.reserve(relocations.size());
  for (const auto& entry : relocations) {
    if (!unique.empty() && unique.back().first == entry.first) {
      unique.back() = entry;
    } else {
      unique.push_back(entry);
    }
  }
  relocations = std::move(unique);

  // The texts must end inside the block before anything changes.
  auto textAt = [&](std::uint32_t slot) -> std::optional<const char*> {
    const auto it =
        std::lower_bound(relocations.begin(), relocations.end(), slot,
                         [](const auto& entry, std::uint32_t field) { return entry.first < field; });
    if (it == relocations.end() || it->first != slot) return static_cast<const char*>(nullptr);
    const std::optional<std::uint32_t> target = it->second;
    std::optional<std::string_view> text = bytes.ReadText(*target);
    if (!text) return std::nullopt;
    return text->data();
  };
  std::optional<const char*> name = textAt(STORED_NAME);
  std::optional<const char*> secondName = textAt(STORED_SECOND_NAME);
  if (!name || !secondName) return false;

  for (const QyByteReader::FixupEntry& entry : *table) {
    if (QyByteReader::IsSkipped(entry)) continue;
    std::uint8_t* flags = m_pStored->bytes.data() + entry.m_uiEntryOffset;
    flags[0] = static_cast<std::uint8_t>(flags[0] | QyByteReader::kFixupRelocated);
  }
  m_pStored->relocations = std::move(relocations);
  QyApp::NoteSgNamingChange();
  AssignText(m_pcName, m_bOwnsName, nullptr);
  AssignText(m_pcSecondName, m_bOwnsSecondName, nullptr);
  m_pcName = const_cast<char*>(*name);
  m_pcSecondName = const_cast<char*>(*secondName);
  return true;
}
