/*
 * Writes one numbered field of the reverb record from a float, converting for the integer fields
 * in a way that is defined for every input; an unknown index reports an assertion and leaves the
 * record as it was.
 */
#include "xq/audio/XQAudioReverbProperties.h"

#include <cmath>
#include <limits>

#include "xq/util/XQFatalError.h"

namespace {

// The value as an integer field: truncated, saturated, NaN as 0.
std::int32_t ToField(float value) {
  // NaN fails both comparisons below and would otherwise reach the cast, which is undefined for
  // it.
  if (std::isnan(value)) return 0;
  // The bound is 2^31 because the largest int32 has no exact float form; 1e12 therefore gives
  // 2147483647.
  if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace

bool XQAudioReverbProperties::SetField(std::int32_t index, float value) {
  switch (index) {
    case 0:
      field0 = ToField(value);
      return true;
    case 1:
      field1 = ToField(value);
      return true;
    case 2:
      field2 = value;
      return true;
    case 3:
      field3 = value;
      return true;
    case 4:
      field4 = value;
      return true;
    case 5:
      field5 = ToField(value);
      return true;
    case 6:
      field6 = value;
      return true;
    case 7:
      field7 = ToField(value);
      return true;
    case 8:
      field8 = value;
      return true;
    case 9:
      field9 = value;
      return true;
    case 10:
      field10 = value;
      return true;
    case 11:
      field11 = value;
      return true;
    default:
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "false");
      return false;
  }
}
