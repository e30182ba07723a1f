#pragma once
// Gives node messages their meaning: a named handler with a table of
// message names.

#include <cstdint>

#include "engine/common/QyArray.h"
#include "engine/common/QyString.h"

class QyManagerBase;
class QyMessage;
class QyStringArray;

/// A message handler: a name and a table of message names with their values.
/// A message names its handler and one entry of that table by index (the
/// entry's position). Handlers are found by name among the handlers of all
/// managers (`QyFindMessageHandler`), which is how data refers to messages by
/// text. Main thread only.
class QyMessageHandlerBase {
 public:
  /// One entry of the message table.
  struct NameRecord {
    NameRecord() : m_strName("Invalid") {}
    NameRecord(const QyString& name, std::uint32_t value) : m_strName(name), m_uiValue(value) {}
    QyString m_strName;
    std::uint32_t m_uiValue = 0;
  };

  /// A handler named "Invalid" with an empty table and no owner.
  QyMessageHandlerBase();
  virtual ~QyMessageHandlerBase();
  QyMessageHandlerBase(const QyMessageHandlerBase&) = delete;
  QyMessageHandlerBase& operator=(const QyMessageHandlerBase&) = delete;

  /// Receives a message that names this handler; the base does nothing.
  virtual void Handle(const QyMessage& /*message*/) {}

  /// Appends a name record; its index is the table's count before the call.
  void AddMessageName(const QyString& name, std::uint32_t value);
  /// The index of the first record whose name equals `name` exactly
  /// (case-sensitive); 0, the "INVALID" record, when there is none.
  std::uint32_t FindMessage(const QyString& name) const;
  /// Appends every message name in index order.
  void ListMessageNames(QyStringArray& names) const;

  /// Number of records in the table.
  std::uint32_t GetMessageCount() const { return m_aMessages.GetCount(); }
  /// The record at an index below the count (asserted).
  const NameRecord& GetMessageRecord(std::uint32_t index) const { return m_aMessages[index]; }

  const QyString& GetName() const { return m_strName; }
  void SetName(const QyString& name) { m_strName = name; }
  /// The manager the handler belongs to, or null.
  QyManagerBase* GetOwner() const { return m_pOwner; }
  void SetOwner(QyManagerBase* owner) { m_pOwner = owner; }

 private:
  QyManagerBase* m_pOwner = nullptr;
  QyString m_strName;
  QyArray<NameRecord> m_aMessages{16};
};
