#pragma once
// The GUI library's owned string of 8-bit or 16-bit characters.

#include <cstddef>
#include <string>

namespace Gui {

/// An owned, zero-terminated text of `CharT` (char or char16_t). Layer,
/// signal and file names of the GUI are held in them.
template <typename CharT>
class GString {
 public:
  GString() = default;
  explicit GString(const CharT* text) { Assign(text); }

  /// Replaces the text with a copy of `text` (null: empty).
  void Assign(const CharT* text) {
    if (text) {
      m_text.assign(text);
    } else {
      m_text.clear();
    }
  }
  const CharT* c_str() const { return m_text.c_str(); }
  std::size_t Length() const { return m_text.size(); }
  bool IsEmpty() const { return m_text.empty(); }

  friend bool operator==(const GString& a, const GString& b) { return a.m_text == b.m_text; }

 private:
  std::basic_string<CharT> m_text;
};

}  // namespace Gui
