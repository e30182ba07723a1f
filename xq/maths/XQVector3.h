#pragma once
// The framework's three-component vector.

class XQMatrix4;
class XQSaveItems;

/// x, y, z as 32-bit floats (12 bytes). The default constructor leaves the
/// components unset; `XQVector3{}` gives zeros. Operations that write an `out`
/// vector allow it to be this vector or an argument.
class XQVector3 {
 public:
  float x;
  float y;
  float z;

  XQVector3() = default;
  constexpr XQVector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

  /// The unit axes (1, 0, 0), (0, 1, 0) and (0, 0, 1).
  static const XQVector3 UnitX;
  static const XQVector3 UnitY;
  static const XQVector3 UnitZ;

  /// Copies the three components of v and returns v.
  const XQVector3& Assign(const XQVector3& v);

  /// out = this + v; returns out.
  XQVector3& Add(const XQVector3& v, XQVector3& out) const;
  /// out = this - v; returns out.
  XQVector3& Subtract(const XQVector3& v, XQVector3& out) const;
  XQVector3& operator+=(const XQVector3& v);
  XQVector3& operator-=(const XQVector3& v);
  /// Multiplies the components by s.
  XQVector3& operator*=(float s);
  /// Multiplies the components by the float 1 / s.
  XQVector3& operator/=(float s);
  /// out = this * s; returns out.
  XQVector3& Scale(XQVector3& out, float s) const;
  /// out = this * (1 / s); returns out.
  XQVector3& Divide(XQVector3& out, float s) const;

  /// x v.x + y v.y + z v.z.
  float Dot(const XQVector3& v) const;
  /// out = this x v = (y v.z - z v.y, z v.x - x v.z, x v.y - y v.x); returns out.
  XQVector3& Cross(const XQVector3& v, XQVector3& out) const;
  float LengthSquared() const;
  float Length() const;
  /// Negates the three components.
  void Negate();
  /// Exact comparison of the three components.
  bool operator==(const XQVector3& v) const;

  /// Multiplies the vector by 1 / length when the length exceeds 1e-7; a
  /// shorter vector stays unchanged.
  void Normalise();
  /// The angle to v in radians: `XQClampedArcCos` of (this . v) / (|this| |v|).
  float AngleTo(const XQVector3& v) const;

  /// out = this point transformed by the matrix, translation included; returns out.
  XQVector3& Transform(const XQMatrix4& m, XQVector3& out) const;
  /// The same in place.
  XQVector3& Transform(const XQMatrix4& m);

  /// Kept for callers that check their vectors; it checks nothing.
  void CheckValid() const {}

  /// The saved-field list "XQVector3": "x", "y", "z" as floats (12 bytes).
  static XQSaveItems& GetSaveItems();
};

inline constexpr XQVector3 XQVector3::UnitX{1.0f, 0.0f, 0.0f};
inline constexpr XQVector3 XQVector3::UnitY{0.0f, 1.0f, 0.0f};
inline constexpr XQVector3 XQVector3::UnitZ{0.0f, 0.0f, 1.0f};

static_assert(sizeof(XQVector3) == 12);
