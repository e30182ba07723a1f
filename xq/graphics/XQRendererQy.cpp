#include "xq/graphics/XQRendererQy.h"

#include "xq/maths/XQMatrix4.h"

XQRendererQy::XQRendererQy() {
  XQMatrix4::GetIdentity();
}
