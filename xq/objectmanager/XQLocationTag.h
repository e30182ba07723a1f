#pragma once
// A location tag of the loaded set: where objects are placed.

#include <cstdint>
#include <string>

#include "xq/maths/XQMatrix4.h"
#include "xq/maths/XQVector3.h"

class XQSetImage;

/// A location tag read from the set's data: its record (index in the set's
/// list), position, pan, tilt and roll (radians) and name.
class XQLocationTag {
 public:
  /// Fills the tag from record `index` of the set's location tags.
  void Set(const XQSetImage& set, std::uint32_t index);
  /// The transform of the tag: its angles, then its position.
  XQMatrix4 GetTransform() const;

  std::int32_t m_record = -1;
  XQVector3 m_position{0.0f, 0.0f, 0.0f};
  float m_pan = 0.0f;
  float m_tilt = 0.0f;
  float m_roll = 0.0f;
  std::string m_name;
};
