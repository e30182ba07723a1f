#include "xq/graphics/XQRendererQy.h"

#include "xq/maths/XQMatrix4.h"

XQRendererQy::XQRendererQy() {
  XQMatrix4::GetIdentity();
  m_camera = std::make_unique<XQCameraQy>();
}

void XQRendererQy::Update(float /*seconds*/) {
  // The screen fade that this advances comes with the framework's 2D objects.
}

std::int32_t XQRendererQy::GetRenderState(std::int32_t state) const {
  const auto found = m_renderStates.find(state);
  return found == m_renderStates.end() ? 0 : found->second;
}
