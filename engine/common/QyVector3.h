#pragma once
// The engine's three-component vector (row vector: p' = p M).

struct QyMatrix44;

/// x, y, z as 32-bit floats in a 16-byte slot, so arrays of vectors step by four
/// floats. The fourth float is padding: it is 0 and no operation reads it.
struct alignas(16) QyVector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float pad = 0.0f;

  constexpr QyVector3() = default;
  constexpr QyVector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

  /// (0, 0, 0), (1, 1, 1) and the unit axes; `UnitY` is the world up direction.
  static const QyVector3 Zero;
  static const QyVector3 One;
  static const QyVector3 UnitX;
  static const QyVector3 UnitY;
  static const QyVector3 UnitZ;

  /// s v.
  static QyVector3 Scale(float s, const QyVector3& v);
  /// a.x b.x + a.y b.y + a.z b.z.
  static float Dot(const QyVector3& a, const QyVector3& b);
  /// a x b = (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x).
  static QyVector3 Cross(const QyVector3& a, const QyVector3& b);
  /// Square root of v . v.
  static float Length(const QyVector3& v);
  /// Component-wise minimum and maximum.
  static QyVector3 Min(const QyVector3& a, const QyVector3& b);
  static QyVector3 Max(const QyVector3& a, const QyVector3& b);

  /// p M with the translation: (p.x m00 + p.y m10 + p.z m20 + m30, ...).
  static QyVector3 TransformPoint(const QyVector3& p, const QyMatrix44& m);
  /// v times the 3x3 part of M (no translation).
  static QyVector3 TransformNormal(const QyVector3& v, const QyMatrix44& m);
  /// v times the transposed 3x3 part: (v . row 0, v . row 1, v . row 2).
  static QyVector3 InverseRotate(const QyVector3& v, const QyMatrix44& m);

  /// In place: (p . row 0 + m30, p . row 1 + m31, p . row 2 + m32).
  void TransformByTranspose(const QyMatrix44& m);

  /// In place. The length is the float square root of the float sum of squares;
  /// when it exceeds 1e-7 each component is multiplied by the float 1 / length,
  /// otherwise the vector is left unchanged.
  void Normalise();

  friend QyVector3 operator+(const QyVector3& a, const QyVector3& b) {
    return QyVector3(a.x + b.x, a.y + b.y, a.z + b.z);
  }
  friend QyVector3 operator-(const QyVector3& a, const QyVector3& b) {
    return QyVector3(a.x - b.x, a.y - b.y, a.z - b.z);
  }
  friend QyVector3 operator-(const QyVector3& v) { return QyVector3(-v.x, -v.y, -v.z); }
};

inline constexpr QyVector3 QyVector3::Zero{0.0f, 0.0f, 0.0f};
inline constexpr QyVector3 QyVector3::One{1.0f, 1.0f, 1.0f};
inline constexpr QyVector3 QyVector3::UnitX{1.0f, 0.0f, 0.0f};
inline constexpr QyVector3 QyVector3::UnitY{0.0f, 1.0f, 0.0f};
inline constexpr QyVector3 QyVector3::UnitZ{0.0f, 0.0f, 1.0f};

static_assert(sizeof(QyVector3) == 16);
