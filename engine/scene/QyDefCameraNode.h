#pragma once
// The definition of a camera.

#include "engine/core/QyDefTransformNode.h"

/// A camera definition: a transform definition whose matrix places the
/// camera, with the lens of its instances (`VertFov`, `HorizFov`, `NearZ`,
/// `FarZ`, aspect ratio). A data package hangs each of its root camera
/// definitions under the area definition that contains the camera's
/// position. Main thread only.
class QyDefCameraNode : public QyDefTransformNode {
 public:
  QyDefCameraNode();

  /// Registered with tag "QCEN", instance size 308, parent
  /// `QyDefTransformNode`, manager the camera manager, and a new prototype.
  /// Its attributes: the transform attributes, then "NearZ", "FarZ",
  /// "HorizFov", "VertFov".
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefCameraNode);
  bool IsCameraDefinition() const override { return true; }
  /// A new `QySgCameraNode`: the common and transform instancing (with the
  /// definition's channel), then the lens copied.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// "(name), x, y, z" at the definition's position, with the axes, model
  /// and view volume of a temporary camera built from the definition's
  /// matrix and lens.
  void DebugRender() override;

  float GetVertFov() const { return m_fVertFov; }
  float GetHorizFov() const { return m_fHorizFov; }
  float GetNearZ() const { return m_fNearZ; }
  float GetFarZ() const { return m_fFarZ; }
  float GetAspectRatio() const { return m_fAspect; }
  void SetVertFov(float degrees) { m_fVertFov = degrees, m_uiProjectionDirty = 1; }
  void SetHorizFov(float degrees) { m_fHorizFov = degrees, m_uiProjectionDirty = 1; }
  void SetNearZ(float distance) { m_fNearZ = distance, m_uiProjectionDirty = 1; }
  void SetFarZ(float distance) { m_fFarZ = distance, m_uiProjectionDirty = 1; }
  void SetAspectRatio(float aspect) { m_fAspect = aspect, m_uiProjectionDirty = 1; }

 private:
  float m_fVertFov = 60.0f;
  float m_fHorizFov = 60.0f;
  float m_fNearZ = 0.01f;
  float m_fFarZ = 1000.0f;
  std::uint32_t m_uiProjectionDirty = 1;
  float m_fAspect = 1.0f;
};
