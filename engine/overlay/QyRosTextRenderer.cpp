#include "engine/overlay/QyRosTextRenderer.h"

QyRosTextMetrics QyRosTextRenderer::ComputeMetrics() {
  return QyRosTextMetrics();
}

float QyRosTextRenderer::DrawText2D(std::uint32_t, const QyVector3&, std::int32_t, const char*, std::int32_t) {
  return 0.0f;
}

void QyRosTextRenderer::DrawText3D(std::uint32_t, const QyVector3&, std::int32_t, const char*) {}
