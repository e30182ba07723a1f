/*
 * Gives back the stored pair when the asked matrix matches the last one.
 */
#include "engine/core/QyWorldInverses.h"

#include "engine/common/QyMatrixBits.h"

void QyWorldInverses::Get(const QyMatrix44& world, QyMatrix44& inverse, QyMatrix44& inverseOrtho) {
  // Before the first call nothing is stored, so m_bValid forces that computation.
  if (!m_bValid || !QySameMatrixBits(m_World, world)) {
    m_World = world;
    m_Inverse = world;
    m_Inverse.InverseAffine();
    m_InverseOrtho = world;
    m_InverseOrtho.Orthonormalise();
    m_InverseOrtho.InverseAffine();
    m_bValid = true;
  }
  inverse = m_Inverse;
  inverseOrtho = m_InverseOrtho;
}
