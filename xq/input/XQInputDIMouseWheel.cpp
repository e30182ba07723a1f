#include "xq/input/XQInputDIMouseWheel.h"

#include "engine/common/QyFloatToInt.h"

float XQInputDIMouseWheel::GetValue() {
  // A granularity of 0 has no notches to count.
  if (m_granularity == 0) return 0.0f;
  return static_cast<float>(m_movement) / static_cast<float>(m_granularity);
}

void XQInputDIMouseWheel::SetRaw(float value) {
  m_movement = QyFloatToInt(value * static_cast<float>(m_granularity));
}
