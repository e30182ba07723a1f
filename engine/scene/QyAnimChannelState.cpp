/*
 * Converts a channel state to a matrix and back. ToMatrix scales the rows of the rotation and puts
 * the translation in row 3; FromMatrix takes the three parts out of such a matrix again.
 */
#include "engine/scene/QyAnimChannelState.h"

namespace {

// Column 3 of the row keeps its value.
void SetRow3(QyMatrix44& m, int row, float x, float y, float z) {
  m.m[row][0] = x;
  m.m[row][1] = y;
  m.m[row][2] = z;
}

}  // namespace

QyMatrix44 QyAnimChannelState::ToMatrix() const {
  QyMatrix44 out = QyMatrix44::FromQuaternion(m_qRotation);
  for (int row = 0; row < 3; ++row) {
    // Row r is multiplied by scale r, so a row vector is scaled before it is turned.
    for (int column = 0; column < 3; ++column) out.m[row][column] *= m_afScale[row];
  }
  SetRow3(out, 3, m_afTranslation[0], m_afTranslation[1], m_afTranslation[2]);
  return out;
}

QyAnimChannelState QyAnimChannelState::FromMatrix(const QyMatrix44& matrix) {
  QyAnimChannelState state;
  const QyVector3 scale = matrix.GetAxisLengths();
  state.m_afScale[0] = scale.x;
  state.m_afScale[1] = scale.y;
  state.m_afScale[2] = scale.z;
  state.m_afTranslation[0] = matrix.m[3][0];
  state.m_afTranslation[1] = matrix.m[3][1];
  state.m_afTranslation[2] = matrix.m[3][2];
  // FromQuaternion is the transpose (the inverse) of the quaternion's own
  // matrix, so the quaternion is read from the inverted rotation.
  QyMatrix44 rotation = matrix;
  // The scale has to be read before this step, which brings the rows to unit length.
  rotation.Orthonormalise();
  SetRow3(rotation, 3, 0.0f, 0.0f, 0.0f);
  rotation.InverseAffine();
  state.m_qRotation = QyQuaternion::FromMatrix(rotation);
  return state;
}
