#pragma once

#include <string>

#include "gui/Signal.h"

// Small helpers the front-end screens share.
namespace ZORFrontEndHelpers {

// Widens an 8-bit text byte by byte to the GUI's 16-bit text; null reads as
// empty.
inline std::u16string Widen(const char* text) {
  std::u16string wide;
  for (const char* c = text ? text : ""; *c; ++c)
    wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
  return wide;
}

// Sends one message carrying the value, when the signal exists.
template <typename M, typename V>
void Emit(Gui::Signal<M>* signal, V value) {
  M message(value);
  if (signal) signal->Send(message);
}

}  // namespace ZORFrontEndHelpers
