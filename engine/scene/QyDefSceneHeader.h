#pragma once
// The chunk header of a data package from which a scene definition is built.

#include "engine/core/QyChunkHeaderBase.h"
#include "engine/scene/QyLightManager.h"

/// The chunk header of a scene definition; class tag "QSDH", owned by the
/// scene-graph manager. Its own part (120 bytes in all): +88 FogNear, +92
/// FogFar, +96 FogMin, +100 FogMax, +104..+119 the fog colour (floats). Main
/// thread only.
class QyDefSceneHeader : public QyChunkHeaderBase {
 public:
  QyDefSceneHeader() = default;

  /// Registers the header class (tag "QSDH", instance size 120, manager the
  /// scene-graph manager) with a new prototype.
  QY_DECLARE_CLASS(QyDefSceneHeader);

  /// The common head, then the fog.
  bool LoadStored(const QyNodeBase& block, std::uint32_t offset) override;
  /// Builds the `QyDefSceneNode` with the stored fog; then the light
  /// manager's fog state is reset and no camera keeps its area.
  void CreateDefNode() override;

 private:
  QyFogBlock m_Fog;
};
