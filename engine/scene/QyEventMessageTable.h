#pragma once
// The messages an event definition sends: handler and message names as
// stored, and the numbers derived from them.

#include <cstdint>

#include "engine/common/QyString.h"

class QyAttributeList;
class QyClassDesc;
class QyMessageHandlerBase;
class QyNodeBase;
class QySgNode;

/// Slots of an event's messages, in the order of their stored names
/// ("m_sMessageIds<slot>" and "m_sMessageParams<slot>"). Instant events use
/// the first two.
enum QyEventMessageSlot : std::uint32_t {
  QY_EVENT_START_SYSTEM = 0,
  QY_EVENT_START_CHILD = 1,
  QY_EVENT_END_SYSTEM = 2,
  QY_EVENT_END_CHILD = 3,
  QY_EVENT_SLOT_COUNT = 4,
};

/// Up to four messages of an event definition. Each slot has a handler name
/// and a message name (the stored form) and, derived from them, a Message
/// word (the handler's running index among the handlers of all managers,
/// `QyFindMessageHandler`), a Param word (the message's index within that
/// handler; 0 means "send nothing") and the handler itself (not owned).
///
/// The words are attributes of the owning definition, so the table lives
/// inside it and registers them through it. Main thread only.
class QyEventMessageTable {
 public:
  /// `slotCount` slots (at most four), every word 0, every name empty, no
  /// handler.
  explicit QyEventMessageTable(std::uint32_t slotCount);

  /// Appends the slot's Message and Param attributes (choices from a list,
  /// derived: type 0x10704), named "<Slot>Message" and "<Slot>Param", for
  /// example "StartSystemMessage".
  void AddNumberAttributes(QyAttributeList* attributes, std::uint32_t slot);
  /// Appends "m_sMessageIds0".. and then "m_sMessageParams0".. for every
  /// slot (type 0x2000a).
  void AddNameAttributes(QyAttributeList* attributes);

  /// Names to numbers, for each slot: the handler named by its handler name
  /// is looked up; when found, it is kept, its running index becomes the
  /// Message word and the message name's index within it the Param word
  /// (0 when absent). When not found, the handler is cleared and the words
  /// keep their values.
  void ResolveNames();
  /// Numbers to names, for each slot: the handler at the running index
  /// Message gives the handler name and its Param-th message name the
  /// message name. A word outside the handler lists gives empty names.
  void WriteNames();
  /// The choices an editor offers: the class's Message attributes (found by
  /// name up `desc`'s chain) list every handler name; each Param attribute
  /// lists the message names of the handler its Message word selects (none
  /// when the word selects none); the handlers are resolved again.
  void RefreshChoices(QyClassDesc* desc);

  /// Sends the slot's message at once (`QySendMessage`) to `target` (null:
  /// the handler receives it without a node), with `source` as its
  /// condition node, when its Param word is not 0. The packed word is
  /// (Message << 16) | ((Param * 2) & 0xFFFE).
  void Send(std::uint32_t slot, QyNodeBase* target, QyNodeBase* source) const;
  /// Sends the slot's message, as `Send` does, to each direct child of
  /// `event` in child order, one message each, with `event` as the source.
  void SendToChildren(std::uint32_t slot, QySgNode* event) const;

  std::uint32_t GetSlotCount() const { return m_uiSlotCount; }
  std::uint32_t GetMessage(std::uint32_t slot) const { return m_auiMessage[slot]; }
  void SetMessage(std::uint32_t slot, std::uint32_t index) { m_auiMessage[slot] = index; }
  std::uint32_t GetParam(std::uint32_t slot) const { return m_auiParam[slot]; }
  void SetParam(std::uint32_t slot, std::uint32_t index) { m_auiParam[slot] = index; }
  const QyString& GetHandlerName(std::uint32_t slot) const { return m_aHandlerName[slot]; }
  void SetHandlerName(std::uint32_t slot, const char* name) { m_aHandlerName[slot].AssignText(name); }
  const QyString& GetMessageName(std::uint32_t slot) const { return m_aMessageName[slot]; }
  void SetMessageName(std::uint32_t slot, const char* name) { m_aMessageName[slot].AssignText(name); }
  QyMessageHandlerBase* GetHandler(std::uint32_t slot) const { return m_apHandler[slot]; }

  /// The packed message word of a Message and a Param word.
  static constexpr std::uint32_t PackWord(std::uint32_t message, std::uint32_t param) {
    return (message << 16) | ((param * 2u) & 0xFFFEu);
  }

 private:
  std::uint32_t m_uiSlotCount;
  std::uint32_t m_auiMessage[QY_EVENT_SLOT_COUNT] = {};
  std::uint32_t m_auiParam[QY_EVENT_SLOT_COUNT] = {};
  QyString m_aHandlerName[QY_EVENT_SLOT_COUNT];
  QyString m_aMessageName[QY_EVENT_SLOT_COUNT];
  QyMessageHandlerBase* m_apHandler[QY_EVENT_SLOT_COUNT] = {};
};
