#pragma once
// Scalar helpers of the engine's maths.

/// The square root of x; 0 when x is 0 or less (NaN stays NaN).
float QySqrtPositive(float x);

/// The floor of x as a float.
float QyFloor(float x);
