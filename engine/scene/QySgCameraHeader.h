#pragma once
// The chunk header of a data package from which a camera definition is built.

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a camera instance in a data package; class tag
/// "QCIH", owned by the camera manager. Its own part (176 bytes in all):
/// +96..+159 the local matrix (16 floats), +164 the field of view in degrees
/// (both `VertFov` and `HorizFov`), +168 `NearZ`, +172 `FarZ`. Only in the
/// engine's viewer mode does it place a runtime camera of its name (made
/// when the camera manager has none); otherwise it does nothing. Main
/// thread only.
class QySgCameraHeader : public QyChunkHeaderBase {
 public:
  QySgCameraHeader() = default;

  /// Registered with tag "QCIH", instance size 176, manager the camera
  /// manager, and a new prototype.
  QY_DECLARE_CLASS(QySgCameraHeader);

  /// The common head, then the camera fields.
  bool LoadStored(const QyNodeBase& block, std::uint32_t offset) override;
  /// In viewer mode: finds or makes the camera of the header's name and
  /// gives it the stored matrix and lens.
  void CreateDefNode() override;

 private:
  QyMatrix44 m_mLocal;
  float m_fFov = 60.0f;
  float m_fNearZ = 0.01f;
  float m_fFarZ = 1000.0f;
};
