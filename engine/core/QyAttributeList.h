#pragma once
// The head record of an attribute list: a class's attributes, a name/value
// list applied to a node, or a list of collected changed attributes.

#include <cstdint>

#include "engine/core/QyAttribute.h"

class QyDummyBaseClass;
struct QyMatrix44;

/// A `QyAttribute` used as the head of a list: its children are the list's
/// records. The head of a class's list carries the class name, the class's
/// prototype (as value address and owner) and offset -1.
///
/// Ownership: as for every record, the list does not own its children; see
/// `QyAttribute::DeleteChildren`. Main thread only.
class QyAttributeList : public QyAttribute {
 public:
  /// What a registration states about one attribute.
  struct Desc {
    /// Attribute name (copied).
    const char* m_pcName = nullptr;
    /// Type word: data type, kind and flags.
    std::uint32_t m_uiType = 0;
    /// The three registration words (carried, not read by the list).
    void* m_pRegPointer = nullptr;
    std::int32_t m_iRegNumber = 0;
    std::int32_t m_iRegNumber2 = -1;
    /// The value's address inside the prototype; null for headings and actions.
    void* m_pValue = nullptr;
    std::int32_t m_iElementCount = 1;
    std::int32_t m_iBitIndex = -1;
    std::uint32_t m_uiMask = 0xFFFFFFFFu;
    /// The message an action carries (copied), or null.
    const QyMessage* m_pMessage = nullptr;
  };

  QyAttributeList() = default;

  /// Binds the head to a class: its name and its prototype (the value
  /// address; also the owner when the prototype is a node); offset -1.
  void Bind(const QyString& className, QyDummyBaseClass* prototype);

  /// Appends a new record made from `desc` and returns it. Its offset is the
  /// value address minus the head's value address (-1 without a value
  /// address), its owner is the head's owner.
  QyAttribute* Add(const Desc& desc);
  /// Appends a value attribute: its name, type word and value address, the
  /// other fields as a default `Desc` has them.
  QyAttribute* AddValue(const char* name, std::uint32_t type, void* address);
  /// Appends a matrix saved whole (`name`) and then its 16 elements as float
  /// attributes named "xi" ... "ww" row by row, which an editor shows and a
  /// collection of changed attributes leaves out.
  void AddMatrix(const char* name, QyMatrix44* matrix);
  /// Appends a heading: type word 0x900, no value, element count -1.
  QyAttribute* AddHeading(const char* label);
  /// Appends an action (data type 0) carrying a message with `packedWord`
  /// and no handler; element count -1.
  QyAttribute* AddAction(const char* name, std::uint32_t type, std::uint32_t packedWord);

  /// Appends a copy of a record: name, text (when not empty), type word,
  /// registration words, offset, value address, element count and owner.
  QyAttribute* AddCopy(const QyAttribute& record);
};
