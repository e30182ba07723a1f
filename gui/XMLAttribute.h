#pragma once
// One element of a GUI description file.

#include <cstdint>

#include "gui/GString.h"
#include "gui/GuiArray.h"

namespace Gui {

/// An element read by `XMLFileLoader`: its tag name verbatim, its child
/// elements in document order (owned) or its text, never both. The typed
/// readers scan the element's own text; a text that does not begin with a
/// number leaves the target as it was (the flag reader excepted).
class XMLAttribute {
 public:
  /// Value type meaning "no value" (the formatter table's size).
  static constexpr std::int32_t kNoValue = 7;

  XMLAttribute() = default;
  /// Destroys the children, and theirs: a child made with `new` is deleted,
  /// one made in its reader's storage only destroyed.
  ~XMLAttribute();
  XMLAttribute(const XMLAttribute&) = delete;
  XMLAttribute& operator=(const XMLAttribute&) = delete;

  /// The first child of that name (hash, then bytes), or null.
  XMLAttribute* FindChild(const char* name) const;
  XMLAttribute* FindChild(const GString<char>& name) const;
  /// Copies the text into `out`.
  void GetText(GString<char>& out) const { out = m_text; }
  /// The text of the child of that name into `out`; without one `out` is
  /// emptied and the answer is false.
  bool GetChildText(GString<char>& out, const char* name) const;

  /// "%i" (a leading 0 octal, "0x" hexadecimal).
  void GetInt(std::int32_t& target) const;
  /// "%u" (a negative number wraps around).
  void GetUInt32(std::uint32_t& target) const;
  /// "%f".
  void GetFloat(float& target) const;
  /// True when the text reads as a number other than 0; false otherwise.
  void GetBool(bool& target) const;

  const GString<char>& GetName() const { return m_name; }
  const GString<char>& GetTextRef() const { return m_text; }
  const GuiArray<XMLAttribute*>& GetChildren() const { return m_children; }
  std::int32_t GetValueType() const { return m_valueType; }
  const void* GetValue() const { return m_pValue; }

  /// The reader's building operations. `AddChild` takes ownership.
  void SetName(const GString<char>& name) { m_name = name; }
  void SetText(const GString<char>& text) { m_text = text; }
  void AddChild(XMLAttribute* child) {
    // Most elements hold one or two children (links, value lists): start
    // small rather than at the array's usual eight cells.
    if (m_children.GetCapacity() == 0) m_children.Grow(2);
    m_children.Append(child);
  }

 private:
  friend class XMLFileLoader;

  XMLAttribute* FindChild(const char* name, std::uint32_t length, std::uint32_t hash) const;

  GString<char> m_name;
  GuiArray<XMLAttribute*> m_children;
  GString<char> m_text;
  void* m_pValue = nullptr;
  std::int32_t m_valueType = kNoValue;
  // Made in an `XMLFileLoader`'s storage, which frees it.
  bool m_bInReaderStorage = false;
};

}  // namespace Gui
