#include "engine/render/QyDebugManager.h"

#include <cmath>
#include <vector>

QyDebugManager* QyDebugManager::ms_pInstance = nullptr;

QyDebugManager::QyDebugManager() {
  ms_pInstance = this;
}

QyDebugManager::~QyDebugManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

int QyDebugManager::Init() {
  SetName("QyDebugManager");
  return 1;
}

void QyDebugManager::DrawPrimitivesFlat(QyNodePtr /*material*/, std::uint32_t /*kind*/,
                                        const QyVector3* /*positions*/, QyRGBA /*colour*/,
                                        std::uint32_t /*indexCount*/, std::uint32_t /*vertexCount*/,
                                        std::uint32_t /*primitiveCount*/, std::uint32_t /*layer*/) {}

void QyDebugManager::DrawSolidBox(const QyMatrix44& /*matrix*/, float /*sizeX*/, float /*sizeY*/,
                                  float /*sizeZ*/, std::uint32_t /*state0*/, std::uint32_t /*state1*/,
                                  std::uint32_t /*state2*/, std::uint32_t /*state3*/, QyRGBA /*colour*/) {}

void QyDebugManager::DrawAxes(const QyMatrix44& /*matrix*/, float /*size*/, std::uint32_t /*screenSize*/,
                              QyRGBA /*colour*/) {}

void QyDebugManager::DrawLine(const QyVector3& /*from*/, const QyVector3& /*to*/, QyRGBA /*colour*/) {}

void QyDebugManager::DrawSphereGizmo(const QyMatrix44& /*world*/, float /*radius*/,
                                     std::uint32_t /*segments*/) {}

void QyDebugManager::DrawCameraModel(const QyMatrix44& /*matrix*/, const QySgCameraNode* /*camera*/,
                                     QyRGBA /*colour*/, QyRGBA /*lensColour*/) {}

void QyDebugManager::DrawAxisArrow(const QyMatrix44& /*matrix*/, QyRGBA /*colour*/, float /*size*/,
                                   std::uint32_t /*axis*/, std::uint32_t /*screenSize*/) {}

void QyDebugManager::DrawPrimitives(QyNodePtr /*material*/, const QyVector3* /*positions*/,
                                    const QyRGBA* /*colours*/, std::uint32_t /*vertexCount*/,
                                    std::uint32_t /*indexCount*/, std::uint32_t /*kind*/,
                                    std::uint32_t /*layer*/) {}

void QyDebugManager::DrawScreenFill(std::uint32_t /*colour*/, std::uint32_t /*layer*/) {}

void QyDebugManager::DrawRect2D(float /*x*/, float /*y*/, float /*width*/, float /*height*/,
                                std::uint32_t /*colourTop*/, std::uint32_t /*colourBottom*/,
                                std::uint32_t /*layer*/) {}

void QyDebugManager::DrawScreenQuad(QyNodePtr /*material*/, float /*x*/, float /*y*/, float /*width*/,
                                    float /*height*/, std::uint32_t /*colour*/) {}

// --- Range spheres ---------------------------------------------------------------------------

void QyDebugManager::DrawRangeSphere(const QyVector3& centre, float innerRadius, float outerRadius,
                                     QyRGBA colour, QyRGBA outerColour, std::uint32_t segments, bool filled) {
  if (segments < 3) segments = 3;
  // The point at `angle` on the circle of `radius` about axis `axis`.
  const auto onCircle = [&centre](std::uint32_t axis, float radius, float angle) {
    const float a = radius * std::cos(angle);
    const float b = radius * std::sin(angle);
    switch (axis) {
      case 0:
        return QyVector3(centre.x, centre.y + a, centre.z + b);
      case 1:
        return QyVector3(centre.x + a, centre.y, centre.z + b);
      default:
        return QyVector3(centre.x + a, centre.y + b, centre.z);
    }
  };
  constexpr float kTwoPi = 6.2831853f;
  const float step = kTwoPi / static_cast<float>(segments);
  std::vector<QyVector3> disc;
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    for (std::uint32_t i = 0; i < segments; ++i) {
      const float a0 = step * static_cast<float>(i);
      const float a1 = step * static_cast<float>(i + 1);
      DrawLine(onCircle(axis, innerRadius, a0), onCircle(axis, innerRadius, a1), colour);
      DrawLine(onCircle(axis, outerRadius, a0), onCircle(axis, outerRadius, a1), outerColour);
      if (filled) {
        const QyVector3 q[4] = {onCircle(axis, innerRadius, a0), onCircle(axis, outerRadius, a0),
                                onCircle(axis, outerRadius, a1), onCircle(axis, innerRadius, a1)};
        disc.insert(disc.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
      }
    }
  }
  if (!disc.empty()) {
    const std::vector<QyRGBA> colours(disc.size(), QyRGBA(colour.Red(), colour.Green(), colour.Blue(), 0x40));
    const auto count = static_cast<std::uint32_t>(disc.size());
    DrawPrimitives(QyNodePtr(), disc.data(), colours.data(), count, count, QY_PRIMITIVE_TRIANGLELIST,
                   QY_DEBUG_RENDER_LAYER);
  }
}
