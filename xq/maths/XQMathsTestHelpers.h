#pragma once
// Constants the maths tests share.

#include <limits>

#include "xq/maths/XQMaths.h"

inline constexpr float kPi = XQMathsDetail::kPi;
inline constexpr float kTwoPi = XQMathsDetail::kTwoPi;
inline constexpr float kInf = std::numeric_limits<float>::infinity();
