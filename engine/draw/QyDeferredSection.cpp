/*
 * Builds zeroed sections, reads their camera matrix and gives back the references they hold.
 */
#include "engine/draw/QyDeferredSection.h"

#include "engine/core/QyNodeBase.h"

namespace {

QyMatrix44 Zero() {
  QyMatrix44 matrix;
  for (auto& row : matrix.m) {
    for (float& value : row) value = 0.0f;
  }
  return matrix;
}

}  // namespace

QyDeferredSection::QyDeferredSection() : m_matWVP(Zero()), m_WorldIT(Zero()), m_matW(Zero()) {}

const QyMatrix44& QyDeferredSection::GetViewInverse() const {
  // Static, because the caller receives a reference that must outlive this call.
  static const QyMatrix44 zero = Zero();
  return m_pViewI ? *m_pViewI : zero;
}

void QyDeferredSection::ReleaseAll() {
  m_RenderParams.ReleaseReferences();
  if (QyNodeBase* node = m_pRenderNode) {
    // Cleared before the release, so a repeated call cannot release the node twice.
    m_pRenderNode = nullptr;
    QyRelease(node);
  }
}
