/*
 * Turns typed values into text: a type number picks a formatter from a table of shared constant
 * objects, and that formatter overwrites the sink with the value's text. The value arrives as an
 * untyped pointer and is cast without a check, so it must be non-null and point to exactly the
 * type the number stands for.
 */
#include "gui/XMLDataFormatters.h"

#include <cstdio>

#include "gui/GuiColour.h"
#include "gui/GuiString.h"

namespace Gui {

void XMLDataString::WriteText(GString<char>& sink, const void* value) const {
  sink = *static_cast<const GString<char>*>(value);
}

void XMLDataInt::WriteText(GString<char>& sink, const void* value) const {
  // The longest text, -2147483648, takes 11 characters and a terminator.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%i", *static_cast<const std::int32_t*>(value));
  sink.Assign(buffer);
}

void XMLDataUInt32::WriteText(GString<char>& sink, const void* value) const {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%u", *static_cast<const std::uint32_t*>(value));
  sink.Assign(buffer);
}

void XMLDataFloat::WriteText(GString<char>& sink, const void* value) const {
  // 3.4e38 with eight decimals needs 48 characters.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.8f", static_cast<double>(*static_cast<const float*>(value)));
  sink.Assign(buffer);
}

void XMLDataBool::WriteText(GString<char>& sink, const void* value) const {
  sink.Assign(*static_cast<const bool*>(value) ? "1" : "0");
}

void XMLDataColour::WriteText(GString<char>& sink, const void* value) const {
  const auto& colour = *static_cast<const GuiColour*>(value);
  // Four three-digit channels, as in 255 255 255 255, take 15 characters and a terminator;
  // snprintf cuts off whatever passes 19.
  char buffer[20];
  std::snprintf(buffer, sizeof buffer, "%i %i %i %i", colour.red, colour.green, colour.blue, colour.alpha);
  sink.Assign(buffer);
}

void XMLDataUniString::WriteText(GString<char>& sink, const void* value) const {
  ToNarrow(static_cast<const GString<char16_t>*>(value)->c_str(), sink);
}

const XMLDataBase* XMLDataFormatter(std::int32_t valueType) {
  static const XMLDataString string;
  static const XMLDataInt integer;
  static const XMLDataUInt32 unsignedInteger;
  static const XMLDataFloat floating;
  static const XMLDataBool flag;
  static const XMLDataColour colour;
  static const XMLDataUniString wide;
  // The index is the type number, so the order is fixed, and the bound of 7 below has to follow
  // the table's length.
  static const XMLDataBase* const table[] = {&string, &integer, &unsignedInteger, &floating, &flag,
                                             &colour, &wide};
  if (valueType < 0 || valueType >= 7) return nullptr;
  return table[valueType];
}

}  // namespace Gui
