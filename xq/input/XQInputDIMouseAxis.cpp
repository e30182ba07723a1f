/*
 * Lets a program set an axis movement from a float, dropping the fraction.
 */
#include "xq/input/XQInputDIMouseAxis.h"

#include "engine/common/QyFloatToInt.h"

void XQInputDIMouseAxis::SetRaw(float value) {
  m_movement = QyFloatToInt(value);
}
