#pragma once
// A light that holds its own values and can be changed at run time.

#include <cstdint>

#include "xq/graphics2d/XQColour.h"

/// A stand-alone light of a given type (1 ambient, 2 directional, 3 point, 4
/// spot). Its colour is kept with alpha 0, whatever alpha it is given. The
/// placement and the rest of the light's values come with the set's lights.
/// Main thread only.
class XQLightRW {
 public:
  /// Light types.
  enum Type : std::int32_t { TYPE_AMBIENT = 1, TYPE_DIRECTIONAL = 2, TYPE_POINT = 3, TYPE_SPOT = 4 };

  explicit XQLightRW(std::int32_t type) : m_type(type) {}
  virtual ~XQLightRW() = default;
  XQLightRW(const XQLightRW&) = delete;
  XQLightRW& operator=(const XQLightRW&) = delete;

  std::int32_t GetType() const { return m_type; }
  void SetType(std::int32_t type) { m_type = type; }
  /// Stores the colour with its alpha forced to 0.
  void SetColour(const XQColour& colour) { m_colour = XQColour(colour.r, colour.g, colour.b, 0); }
  const XQColour& GetColour() const { return m_colour; }

 private:
  std::int32_t m_type;
  XQColour m_colour{0, 0, 0, 0};
};
