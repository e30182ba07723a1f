#include "game/characters/ZORSimpleActor.h"

bool ZORSimpleActor::GetHeadPosition(XQVector3& /*out*/) const {
  // Without a model or a look bone there is no head; the model does not
  // give its bones' positions yet, so there is none either way.
  return false;
}
