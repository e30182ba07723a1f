#include "game/characters/ZORSimpleActor.h"

#include "xq/objectmanager/XQModel.h"

bool ZORSimpleActor::GetHeadPosition(XQVector3& out) const {
  XQModel* model = GetModel();
  if (!model || m_lookBone < 0) return false;
  out = model->GetBonePosition(m_lookBone);
  return true;
}
