#include "xq/objectmanager/XQModelQy.h"

#include "engine/core/QySgNode.h"
#include "xq/maths/XQMatrix4.h"

void XQModelQy::SetLocalTransform(const XQMatrix4& transform, int /*flag*/) {
  auto* node = static_cast<QySgNode*>(m_entity.Get());
  QyMatrix44* local = node ? node->GetLocalMatrixForWrite() : nullptr;
  if (!local) return;
  // Both are four rows of four floats (see `XQMatrix4`).
  const XQVector3* rows[4] = {&transform.right, &transform.up, &transform.at, &transform.pos};
  const float ws[4] = {transform.rightw, transform.upw, transform.atw, transform.posw};
  for (int r = 0; r < 4; ++r) {
    local->m[r][0] = rows[r]->x;
    local->m[r][1] = rows[r]->y;
    local->m[r][2] = rows[r]->z;
    local->m[r][3] = ws[r];
  }
}
