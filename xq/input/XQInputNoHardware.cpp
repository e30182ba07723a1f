/*
 * Maps the raw span -1 to 1 linearly onto the input's range and back.
 */
#include "xq/input/XQInputNoHardware.h"

float XQInputNoHardware::GetValue() {
  return m_minValue + (m_raw + 1.0f) / 2.0f * (m_maxValue - m_minValue);
}

void XQInputNoHardware::SetRaw(float value) {
  m_raw = (value - m_minValue) / (m_maxValue - m_minValue) * 2.0f - 1.0f;
}
