#pragma once
// The inverse world matrices the renderer hands each drawn node's definition.

#include "engine/common/QyMatrix44.h"

/// The inverse of `world` and the inverse of its orthonormalised form, as
/// `QyMatrix44::InverseAffine` and `Orthonormalise` give them. The last
/// answers are kept in a table of slots chosen by `owner` (the drawn node),
/// each with the matrix it was worked out for, and given again while the
/// same matrix (bit for bit) is asked about: a node that does not move is
/// inverted once, not at every draw. A slot shared by two owners only costs
/// a new inversion. Main thread only, like the render state it fills.
void QyGetWorldInverses(const void* owner, const QyMatrix44& world, QyMatrix44& inverse,
                        QyMatrix44& inverseOrtho);
