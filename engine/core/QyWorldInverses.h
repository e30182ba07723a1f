#pragma once
// The inverse world matrices the renderer hands each drawn node's definition.

#include "engine/common/QyMatrix44.h"

/// The inverse of a world matrix and the inverse of its orthonormalised form,
/// as `QyMatrix44::InverseAffine` and `Orthonormalise` give them, kept with
/// the matrix they were worked out for and given again while the same matrix
/// (bit for bit) is asked about: a node that does not move is inverted once,
/// not at every draw. Each positioned node keeps its own, so the answers sit
/// beside the matrix they come from.
class QyWorldInverses {
 public:
  /// The two inverses of `world`, worked out again only when its bits differ
  /// from those of the last matrix asked about.
  void Get(const QyMatrix44& world, QyMatrix44& inverse, QyMatrix44& inverseOrtho);

 private:
  QyMatrix44 m_World;
  QyMatrix44 m_Inverse;
  QyMatrix44 m_InverseOrtho;
  bool m_bValid = false;
};
