/*
 * Keeps a handler's message table, in which a record's position is the index that messages carry.
 * Records are only appended, so an index once given stays valid.
 */
#include "engine/core/QyMessageHandlerBase.h"

#include "engine/common/QyStringArray.h"

QyMessageHandlerBase::QyMessageHandlerBase() : m_strName("Invalid") {}

QyMessageHandlerBase::~QyMessageHandlerBase() = default;

void QyMessageHandlerBase::AddMessageName(const QyString& name, std::uint32_t value) {
  m_aMessages.Add(NameRecord(name, value));
}

// A miss and a match at index 0 look the same to the caller.
std::uint32_t QyMessageHandlerBase::FindMessage(const QyString& name) const {
  for (std::uint32_t i = 0; i < m_aMessages.GetCount(); ++i) {
    if (m_aMessages[i].m_strName.Equals(name)) return i;
  }
  return 0;
}

void QyMessageHandlerBase::ListMessageNames(QyStringArray& names) const {
  for (const NameRecord& record : m_aMessages) names.Add(record.m_strName);
}
