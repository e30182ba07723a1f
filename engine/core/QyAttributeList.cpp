/*
 * Builds the records of an attribute list from descriptions, plain values, headings, actions and
 * copies. `Bind` has to come first for a class's list, because it gives the head the prototype
 * address and owner that `Add` reads to work out each record's offset and owner. The other adders
 * fill a `Desc` and go through `Add`, except `AddCopy`, which takes the placing from its source
 * record and not from the head. Records are made with `new` and stay with whoever keeps the list.
 */
#include "engine/core/QyAttributeList.h"

#include <cstddef>

#include "engine/common/QyFatal.h"
#include "engine/common/QyMatrix44.h"
#include "engine/core/QyNodeBase.h"

void QyAttributeList::Bind(const QyString& className, QyDummyBaseClass* prototype) {
  SetName(className);
  // A node's address is that of its root interface (single inheritance), so
  // offsets taken from either agree.
  QyNodeBase* node = dynamic_cast<QyNodeBase*>(prototype);
  QY_ASSERT(!node || static_cast<void*>(node) == static_cast<void*>(prototype));
  SetValueAddress(prototype);
  SetOwner(node);
  SetOffset(-1);
}

QyAttribute* QyAttributeList::Add(const Desc& desc) {
  auto* record = new QyAttribute;
  record->SetName(desc.m_pcName);
  record->SetType(desc.m_uiType);
  record->SetRegWords(desc.m_pRegPointer, desc.m_iRegNumber, desc.m_iRegNumber2);
  record->SetValueAddress(desc.m_pValue);
  record->SetElementCount(desc.m_iElementCount);
  record->SetBitIndex(desc.m_iBitIndex);
  record->SetMask(desc.m_uiMask);
  // An offset needs both ends, so headings, actions and records of an unbound head keep -1. With
  // the prototype at 0x1000 and the value at 0x1010 the offset is 16.
  if (desc.m_pValue && GetValueAddress()) {
    const std::ptrdiff_t offset =
        static_cast<const char*>(desc.m_pValue) - static_cast<const char*>(GetValueAddress());
    record->SetOffset(static_cast<std::int32_t>(offset));
  }
  record->SetOwner(GetOwner());
  // Assigned by value, since the message `AddAction` points to is a local that ends with its call.
  if (desc.m_pMessage) record->GetMessage() = *desc.m_pMessage;
  AddChild(record);
  return record;
}

QyAttribute* QyAttributeList::AddValue(const char* name, std::uint32_t type, void* address) {
  Desc desc;
  desc.m_pcName = name;
  desc.m_uiType = type;
  desc.m_pValue = address;
  return Add(desc);
}

void QyAttributeList::AddMatrix(const char* name, QyMatrix44* matrix) {
  // Row by row: the fourth row is the translation.
  static constexpr const char* kElementNames[16] = {"xi",     "xj",     "xk",     "xw", "yi", "yj",
                                                    "yk",     "yw",     "zi",     "zj", "zk", "zw",
                                                    "TransX", "TransY", "TransZ", "ww"};
  AddValue(name, QyAttrType(QY_DATATYPE_MATRIX44, QY_ATTRKIND_VALUE, QY_ATTRFLAG_SAVED), matrix);
  for (int i = 0; i < 16; ++i) {
    // Division picks the row and remainder the column: i = 13 is m[3][1], named "TransY".
    AddValue(kElementNames[i], QyAttrType(QY_DATATYPE_F32, QY_ATTRKIND_VALUE, QY_ATTRFLAG_NOCOLLECT),
             &matrix->m[i / 4][i % 4]);
  }
}

QyAttribute* QyAttributeList::AddHeading(const char* label) {
  Desc desc;
  desc.m_pcName = label;
  desc.m_uiType = QY_ATTRTYPE_HEADING;
  desc.m_iElementCount = -1;
  return Add(desc);
}

QyAttribute* QyAttributeList::AddAction(const char* name, std::uint32_t type, std::uint32_t packedWord) {
  QyMessage message;
  message.SetPackedWord(packedWord);
  Desc desc;
  desc.m_pcName = name;
  desc.m_uiType = type;
  desc.m_iElementCount = -1;
  desc.m_pMessage = &message;
  return Add(desc);
}

// Bit index, mask, choice texts, message and children are not taken over; they keep a new record's
// defaults.
QyAttribute* QyAttributeList::AddCopy(const QyAttribute& record) {
  auto* copy = new QyAttribute;
  copy->SetName(record.GetName());
  if (!record.GetText().IsEmpty()) copy->SetText(record.GetText());
  copy->SetType(record.GetType());
  copy->SetRegWords(record.GetRegPointer(), record.GetRegNumber(), record.GetRegNumber2());
  copy->SetOffset(record.GetOffset());
  copy->SetValueAddress(record.GetValueAddress());
  copy->SetElementCount(record.GetElementCount());
  copy->SetOwner(record.GetOwner());
  AddChild(copy);
  return copy;
}
