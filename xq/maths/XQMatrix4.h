#pragma once
// The framework's 4x4 matrix. Row vectors: a point p maps to
// p.x right + p.y up + p.z at + pos, so in a product A B the matrix A is
// applied first.

#include "engine/common/QyMatrix44.h"
#include "xq/maths/XQVector3.h"

class XQEuler;
struct QyQuaternion;

/// Four rows of four 32-bit floats, 64 bytes: `right` and `rightw`, `up` and
/// `upw`, `at` and `atw`, `pos` and `posw`, in this order. The layout is the
/// engine's `QyMatrix44` (m[row][column]).
class XQMatrix4 {
 public:
  XQVector3 right;
  float rightw;
  XQVector3 up;
  float upw;
  XQVector3 at;
  float atw;
  XQVector3 pos;
  float posw;

  /// All elements 0 except `posw` = 1.
  constexpr XQMatrix4()
      : right(0.0f, 0.0f, 0.0f),
        rightw(0.0f),
        up(0.0f, 0.0f, 0.0f),
        upw(0.0f),
        at(0.0f, 0.0f, 0.0f),
        atw(0.0f),
        pos(0.0f, 0.0f, 0.0f),
        posw(1.0f) {}

  /// The 3x3 rotation part from an engine quaternion, as
  /// `QyMatrix44::SetRotation` builds it. The w column and `pos` are meant to be
  /// set by the caller; until then they hold the default constructor's values.
  explicit XQMatrix4(const QyQuaternion& q);

  /// The framework's identity matrix (the renderer fetches it when it is created).
  static const XQMatrix4& GetIdentity();
  void SetIdentity();

  /// The rows as vectors (references into the matrix).
  XQVector3& GetRight() { return right; }
  XQVector3& GetUp() { return up; }
  XQVector3& GetAt() { return at; }
  XQVector3& GetPos() { return pos; }
  const XQVector3& GetRight() const { return right; }
  const XQVector3& GetUp() const { return up; }
  const XQVector3& GetAt() const { return at; }
  const XQVector3& GetPos() const { return pos; }

  /// The rotation of pan (about Y), tilt (about X) and roll (about Z): tilt is
  /// applied first, then pan, then roll. `pos` = (0, 0, 0), `posw` = 1, the
  /// other w's 0.
  void SetFromEuler(const XQEuler& euler);
  /// As `SetFromEuler` with `pos` = position.
  void SetFromEulerAndPosition(const XQEuler& euler, const XQVector3& position);
  /// Placed at `position`, turned towards `target` (`XQEuler::SetFromDirection`, no roll).
  void SetLookAt(const XQVector3& position, const XQVector3& target);

  /// out = this x other (this applied first); out may be this or other.
  /// Returns out. Each element is the sum over k of this[i][k] other[k][j],
  /// added in k order.
  XQMatrix4& Multiply(const XQMatrix4& other, XQMatrix4& out) const;
  /// this = this x other.
  void PostMultiply(const XQMatrix4& other);
  /// this = translation(v) x this: the translation is applied before this matrix.
  void PreTranslate(const XQVector3& v);
  /// pos += v.
  void Translate(const XQVector3& v);
  /// this = this x the rotation about the unit axis by degrees.
  void RotateAboutAxis(const XQVector3& axis, float degrees);
  /// The identity, then `RotateAboutAxis` with the unit axis and the angle
  /// turned into degrees.
  void SetRotationX(float radians);
  void SetRotationY(float radians);
  void SetRotationZ(float radians);
  /// In place, through the engine's affine inverse: the 3x3 part inverted, the
  /// translation -(pos R^-1), the w column (0, 0, 0, 1).
  void InvertAffine();

  /// out[i] = in[i] transformed as a point, for i below count; out may be in.
  void TransformPoints(XQVector3* out, const XQVector3* in, int count) const;

  /// Kept for callers that check their matrices; it checks nothing.
  void CheckValid() const {}

  /// The same sixteen floats as an engine matrix, and back.
  QyMatrix44 ToEngine() const;
  void SetFromEngine(const QyMatrix44& m);
};

static_assert(sizeof(XQMatrix4) == 64);
