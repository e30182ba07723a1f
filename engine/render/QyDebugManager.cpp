#include "engine/render/QyDebugManager.h"

QyDebugManager* QyDebugManager::ms_pInstance = nullptr;

QyDebugManager::QyDebugManager() {
  if (!ms_pInstance) ms_pInstance = this;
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
