/*
 * Computes one turn of sines in equal steps, so entry 64, a quarter turn, holds 1.
 */
#include "xq/platform/XQSineTable.h"

#include <cmath>

float XQSineTable[XQ_SINE_TABLE_SIZE] = {};

void XQFillSineTable() {
  constexpr float kStep = 2.0f * 3.14159265358979323846f / static_cast<float>(XQ_SINE_TABLE_SIZE);
  for (int i = 0; i < XQ_SINE_TABLE_SIZE; ++i) XQSineTable[i] = std::sin(static_cast<float>(i) * kStep);
}
