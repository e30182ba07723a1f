#pragma once
// One attribute record: a class's attribute, an entry of a name/value list, a
// group of such entries, or an element of the tag reader's tree.

#include <cstdint>

#include "engine/common/QyArray.h"
#include "engine/common/QyString.h"
#include "engine/common/QyStringArray.h"
#include "engine/core/QyMessage.h"

class QyNodeBase;

/// Data type codes: bits 0-7 of an attribute's type word.
enum : std::uint32_t {
  QY_DATATYPE_NONE = 0,
  QY_DATATYPE_BYTES = 1,
  QY_DATATYPE_NODENAME = 2,
  QY_DATATYPE_U32 = 4,
  QY_DATATYPE_U32_B = 5,
  QY_DATATYPE_F32 = 6,
  QY_DATATYPE_CLASSID = 8,
  QY_DATATYPE_STRING = 10,
  QY_DATATYPE_MATRIX44 = 12,
  QY_DATATYPE_VECTOR2 = 13,
  QY_DATATYPE_VECTOR3 = 14,
  QY_DATATYPE_VECTOR4 = 15,
  QY_DATATYPE_FRGBA = 16,
  QY_DATATYPE_RGBA = 17,
};

/// Kinds: bits 8-15 of an attribute's type word.
enum : std::uint32_t {
  QY_ATTRKIND_VALUE = 0,
  QY_ATTRKIND_FLOAT = 3,
  QY_ATTRKIND_FLAG = 4,
  QY_ATTRKIND_ACTION = 5,
  QY_ATTRKIND_ENUM = 7,
  QY_ATTRKIND_HEADING = 9,
  QY_ATTRKIND_RANGE = 10,
};

/// Flags: bits 16-23 of an attribute's type word.
enum : std::uint32_t {
  /// Kept out of collected lists of changed attributes.
  QY_ATTRFLAG_NOCOLLECT = 0x10000,
  /// Whole flag words and many saved values.
  QY_ATTRFLAG_SAVED = 0x20000,
  /// Shown but derived: never set from text.
  QY_ATTRFLAG_READONLY = 0x40000,
};

/// A type word from its data type, kind and flags.
constexpr std::uint32_t QyAttrType(std::uint32_t dataType, std::uint32_t kind, std::uint32_t flags = 0) {
  return dataType | (kind << 8) | flags;
}

/// The type word of a heading: data type 0, kind 9, no flags.
inline constexpr std::uint32_t QY_ATTRTYPE_HEADING = QyAttrType(QY_DATATYPE_NONE, QY_ATTRKIND_HEADING);

/// An attribute record. In a class's list it describes one field: its name,
/// type word (data type, kind, flags), its offset in the object and its
/// address inside the class's prototype, element count, bit index, mask,
/// enumeration texts and, for an action, the message it carries. In a
/// name/value list it holds a name and a value text. Its children are the
/// records below it (a list's entries, a group's entries, an element tree).
///
/// Ownership: the children array does not own its records; they are deleted
/// by whoever keeps the tree (the class descriptor for its list, the builder
/// of a name/value or collected list), for example with `DeleteChildren`.
/// Main thread only.
class QyAttribute {
 public:
  /// Empty name and text, no value address, type word 0, offset, element
  /// count and bit index -1, mask all ones, a zeroed message, no owner.
  QyAttribute();
  /// Frees the children array without deleting the child records.
  virtual ~QyAttribute();
  QyAttribute(const QyAttribute&) = delete;
  QyAttribute& operator=(const QyAttribute&) = delete;

  /// Deletes every child record, with its own children, and empties the
  /// array. Works without recursion, so deep trees are safe.
  void DeleteChildren();

  /// Depth-first search of the tree below `start` (this record when null):
  /// the start record when its name equals `name` exactly, else each child
  /// in order searched the same way. The first match or null. Works without
  /// recursion, so deep trees are safe.
  QyAttribute* FindXmlElementByName(const QyString& name, QyAttribute* start = nullptr);

  // --- Type word --------------------------------------------------------------

  std::uint32_t GetType() const { return m_uiType; }
  void SetType(std::uint32_t type) { m_uiType = type; }
  /// Bits 0-7: the data type code.
  std::uint32_t GetDataTypeCode() const { return m_uiType & 0xFFu; }
  /// Bits 8-15: the kind.
  std::uint32_t GetKind() const { return (m_uiType >> 8) & 0xFFu; }
  /// Bits 16-23: the flags.
  std::uint32_t GetFlags() const { return m_uiType & 0xFF0000u; }
  /// True for a heading (kind 9): a label without a value.
  bool IsHeading() const { return GetKind() == QY_ATTRKIND_HEADING; }

  // --- Fields -------------------------------------------------------------------

  QyArray<QyAttribute*>& GetChildren() { return m_aChildren; }
  const QyArray<QyAttribute*>& GetChildren() const { return m_aChildren; }
  /// Appends a record (not owned) to the children.
  void AddChild(QyAttribute* child) { m_aChildren.Add(child); }

  const QyString& GetName() const { return m_strName; }
  void SetName(const QyString& name) { m_strName = name; }
  const QyString& GetText() const { return m_strText; }
  void SetText(const QyString& text) { m_strText = text; }

  /// The value inside one particular object (the prototype in a class's list,
  /// the node in a collected list), or null.
  void* GetValueAddress() const { return m_pValue; }
  void SetValueAddress(void* value) { m_pValue = value; }
  /// The value's offset from the start of the object; -1 when it has none.
  std::int32_t GetOffset() const { return m_iOffset; }
  void SetOffset(std::int32_t offset) { m_iOffset = offset; }
  /// Consecutive elements of the data type; -1 for headings and actions.
  std::int32_t GetElementCount() const { return m_iElementCount; }
  void SetElementCount(std::int32_t count) { m_iElementCount = count; }
  /// For a bit flag, the bit within its u32 word; -1 otherwise.
  std::int32_t GetBitIndex() const { return m_iBitIndex; }
  void SetBitIndex(std::int32_t bit) { m_iBitIndex = bit; }
  /// ANDed with a u32 value when it is written as text.
  std::uint32_t GetMask() const { return m_uiMask; }
  void SetMask(std::uint32_t mask) { m_uiMask = mask; }

  /// The choices of an enumeration attribute.
  QyStringArray& GetTexts() { return m_aTexts; }
  const QyStringArray& GetTexts() const { return m_aTexts; }

  /// The three words given at registration (a pointer and two numbers) and a
  /// fourth word; carried along, read by none of the attribute operations.
  void* GetRegPointer() const { return m_pRegPointer; }
  std::int32_t GetRegNumber() const { return m_iRegNumber; }
  std::int32_t GetRegNumber2() const { return m_iRegNumber2; }
  void SetRegWords(void* pointer, std::int32_t number, std::int32_t number2) {
    m_pRegPointer = pointer;
    m_iRegNumber = number;
    m_iRegNumber2 = number2;
  }

  /// The message an action attribute carries.
  QyMessage& GetMessage() { return m_Message; }
  const QyMessage& GetMessage() const { return m_Message; }

  /// The node the record belongs to (the prototype in a class's list), or null.
  QyNodeBase* GetOwner() const { return m_pOwner; }
  void SetOwner(QyNodeBase* owner) { m_pOwner = owner; }

 private:
  QyArray<QyAttribute*> m_aChildren{16};
  QyString m_strName;
  QyString m_strText;
  void* m_pValue = nullptr;
  QyStringArray m_aTexts;
  std::uint32_t m_uiType = 0;
  void* m_pRegPointer = nullptr;
  std::int32_t m_iRegNumber = 0;
  std::int32_t m_iRegNumber2 = -1;
  std::int32_t m_iOffset = -1;
  std::int32_t m_iElementCount = -1;
  std::int32_t m_iBitIndex = -1;
  std::uint32_t m_uiMask = 0xFFFFFFFFu;
  QyMessage m_Message;
  QyNodeBase* m_pOwner = nullptr;
};
