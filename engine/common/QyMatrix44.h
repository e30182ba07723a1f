#pragma once
// The engine's 4x4 matrix. Row vectors are multiplied on the left (p' = p M):
// rows 0, 1 and 2 are the x, y and z axes (right, up, at) of the transformed
// frame and row 3 is the translation.

#include "engine/common/QyMatrix33.h"
#include "engine/common/QyVector3.h"

struct QyQuaternion;

/// 16 floats, row-major (m[row][column]). A default-constructed matrix is the
/// identity. Every stored component is a 32-bit float; sums are taken in the
/// order written in each operation's comment.
struct QyMatrix44 {
  float m[4][4] = {
      {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};

  static QyMatrix44 Identity() { return QyMatrix44(); }
  void SetIdentity() { *this = QyMatrix44(); }

  /// The product A B: element (r, c) = A[r][0] B[0][c] + A[r][1] B[1][c] +
  /// A[r][2] B[2][c] + A[r][3] B[3][c], summed left to right.
  static QyMatrix44 Multiply(const QyMatrix44& a, const QyMatrix44& b);
  /// A B computed into a temporary and then copied to `out`, so `out` may be A or B.
  static void MultiplyInto(const QyMatrix44& a, const QyMatrix44& b, QyMatrix44& out);
  /// Writes the product of the 3x3 parts of A and B into this matrix's 3x3 part;
  /// row 3 and column 3 are untouched. Elements are written as they are
  /// computed, so this matrix must be neither A nor B.
  void Multiply3x3(const QyMatrix44& a, const QyMatrix44& b);

  /// Copies the four rows of `source`.
  void Copy(const QyMatrix44& source) { *this = source; }
  /// Transposes the 3x3 part in place; row 3 and column 3 are untouched.
  void Transpose3x3();
  /// Multiplies the nine 3x3 elements by s.
  void Scale3x3(float s);

  /// In place: the inverse of a matrix whose column 3 is (0, 0, 0, 1). The 3x3
  /// part is inverted by cofactors and its determinant (no orthogonality is
  /// assumed; a singular part gives infinities or NaNs), the new translation is
  /// -(t R^-1) and column 3 becomes (0, 0, 0, 1).
  void InverseAffine();
  /// Gram-Schmidt on the three columns of the 3x3 part, in column order; both
  /// projections of column 2 use column 2 as it was at the start. A column of
  /// length 1e-7 or less is left unnormalised.
  void Orthonormalise();
  /// The lengths of rows 0, 1 and 2 (the axis scales).
  QyVector3 GetAxisLengths() const;

  /// The 3x3 part from a unit axis and an angle in radians; row 3 and column 3
  /// are untouched.
  void SetRotationAxisAngle(const QyVector3& axis, float angle);
  /// The 3x3 rotation of quaternion q (as `QyQuaternion::ToMatrix44` builds it);
  /// row 3 and column 3 are untouched.
  void SetRotation(const QyQuaternion& q);
  /// The transpose of the `QyQuaternion::ToMatrix44` 3x3 part, zero translation,
  /// m33 = 1 (the form the animation code uses).
  static QyMatrix44 FromQuaternion(const QyQuaternion& q);

  /// Orientation from a direction with the world up (0, 1, 0): the matrix
  /// becomes the identity; s = direction x up, normalised when longer than 1e-7,
  /// row 0 = -s; row 1 = s x direction, normalised likewise; row 2 = direction
  /// as given; row 3 = position. A direction along the world up leaves rows 0
  /// and 1 zero.
  void LookAt(const QyVector3& direction, const QyVector3& position);
  /// The form with a given up vector: row 0 = -(direction x up) normalised when
  /// longer than 1e-7, row 1 = up, row 2 = direction, row 3 = position; neither
  /// given vector is normalised.
  void LookAt(const QyVector3& direction, const QyVector3& up, const QyVector3& position);

  /// The rotation of the 3x3 part as a rotation vector: unit axis times the
  /// angle in radians. The identity gives the zero vector; half turns are
  /// resolved from the diagonal.
  QyVector3 GetRotation() const;
};

static_assert(sizeof(QyMatrix44) == 64);

/// Copies the 3x3 part of `source` into `out`; the rest of `out` is untouched.
void QyMatrix3Copy(const QyMatrix44& source, QyMatrix44& out);

/// The matrix of an object that stores three rotation rows and a position: an
/// identity whose 3x3 part is the transpose of `rotationRows` and whose row 3 is
/// `position` (w = 1).
QyMatrix44 BuildNodeTransform(const QyMatrix33& rotationRows, const QyVector3& position);
