#pragma once
// The framework's orientation as three angles.

class XQMatrix4;
class XQSaveItems;
class XQVector3;

/// Pan (about the Y axis), tilt (about the X axis) and roll (about the Z axis),
/// in radians, in this order (12 bytes). `XQMatrix4::SetFromEuler` turns them
/// into a matrix.
class XQEuler {
 public:
  float m_pan = 0.0f;
  float m_tilt = 0.0f;
  float m_roll = 0.0f;

  constexpr XQEuler() = default;
  constexpr XQEuler(float pan, float tilt, float roll) : m_pan(pan), m_tilt(tilt), m_roll(roll) {}
  /// The angles of a matrix, as `SetFromMatrix`.
  XQEuler(const XQMatrix4& m, bool exact);

  /// Component-wise, then `Wrap`.
  XQEuler& operator+=(const XQEuler& e);
  XQEuler& operator-=(const XQEuler& e);
  XQEuler& operator*=(const XQEuler& e);

  /// Each angle: while above pi subtract 2 pi, while below -pi add 2 pi, so
  /// both pi and -pi are kept. Non-finite angles are left unchanged; angles of
  /// magnitude above 1,024 pi are first reduced with fmod.
  void Wrap();

  /// Turns towards `to` as seen from `from`: with d = to - from, pan =
  /// atan2(d.x, d.z), tilt = atan2(sqrt(d.x^2 + d.z^2), d.y) - pi/2, roll = 0.
  /// Looking up gives a negative tilt.
  void SetFromDirection(const XQVector3& from, const XQVector3& to);

  /// The angles of a rotation matrix, then `Wrap`. With `exact` the inverse of
  /// `XQMatrix4::SetFromEuler` (tilt = atan2(up.z, at.z), pan = asin(-right.z),
  /// roll = atan2(right.y, right.x)); without it, the angles of the `at` row
  /// alone (tilt = asin(-at.y), pan = atan2(at.x, at.z), roll = 0).
  void SetFromMatrix(const XQMatrix4& m, bool exact);

  /// Limits the pan to the arc from min to max (see `LimitAngle`); the result
  /// lies in [0, 2 pi) and is not wrapped into [-pi, pi].
  void LimitPan(float min, float max);
  /// The same for the tilt.
  void LimitTilt(float min, float max);

  /// The saved-field list "XQEuler": "m_pan", "m_tilt", "m_roll" as floats (12 bytes).
  static XQSaveItems& GetSaveItems();

 private:
  /// The limit of an angle to the arc from min to max: equal ends give min;
  /// otherwise min, max and the midpoint min + (max - min)/2 are brought into
  /// [0, 2 pi), the angle is clamped around the midpoint to the arc and the
  /// result brought into [0, 2 pi). The midpoint is always taken from min
  /// towards max, so for an arc through 0, min must be given below max.
  static float LimitAngle(float angle, float min, float max);
};

static_assert(sizeof(XQEuler) == 12);
