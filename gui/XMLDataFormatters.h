#pragma once
// The value formatters of the XML reader: each turns one type of value into
// the text an element would hold.

#include <cstdint>

#include "gui/GString.h"

namespace Gui {

/// Writes a value of its type as text into `sink` (replacing what it held).
/// Each call formats in a buffer of its own, so calls never share state.
class XMLDataBase {
 public:
  virtual ~XMLDataBase() = default;
  virtual void WriteText(GString<char>& sink, const void* value) const = 0;
};

/// A `GString<char>` as it is.
class XMLDataString : public XMLDataBase {
 public:
  void WriteText(GString<char>& sink, const void* value) const override;
};
/// An `int32_t` as "%i".
class XMLDataInt : public XMLDataBase {
 public:
  void WriteText(GString<char>& sink, const void* value) const override;
};
/// A `uint32_t` as "%u".
class XMLDataUInt32 : public XMLDataBase {
 public:
  void WriteText(GString<char>& sink, const void* value) const override;
};
/// A `float` as "%.8f".
class XMLDataFloat : public XMLDataBase {
 public:
  void WriteText(GString<char>& sink, const void* value) const override;
};
/// A `bool` as 1 or 0.
class XMLDataBool : public XMLDataBase {
 public:
  void WriteText(GString<char>& sink, const void* value) const override;
};
/// A `GuiColour` as "%i %i %i %i" of red, green, blue, alpha.
class XMLDataColour : public XMLDataBase {
 public:
  void WriteText(GString<char>& sink, const void* value) const override;
};
/// A `GString<char16_t>` converted to UTF-8.
class XMLDataUniString : public XMLDataBase {
 public:
  void WriteText(GString<char>& sink, const void* value) const override;
};

/// The formatter of a value type (0 string, 1 int, 2 unsigned, 3 float,
/// 4 flag, 5 colour, 6 wide string), or null for any other.
const XMLDataBase* XMLDataFormatter(std::int32_t valueType);

}  // namespace Gui
