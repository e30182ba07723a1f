#include "engine/render/QyDebugManager.h"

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
