#pragma once
// A camera in the scene graph.

#include "engine/common/QyMatrix44.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/scene/QyFrustum.h"

/// A camera: a transform node whose world matrix places the camera (its
/// translation row is the position, its y row the up axis), with a view
/// matrix and a view volume.
///
/// So far it holds the view matrix and the view volume, which the camera
/// code fills. Main thread only.
class QySgCameraNode : public QySgTransformNode {
 public:
  QySgCameraNode();

  /// A new, constructed `QySgCameraNode`.
  QySgCameraNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QCIN", instance size 1152, parent
  /// `QySgTransformNode`, manager the camera manager) with a new prototype.
  static void RegisterClass();

  const QyMatrix44& GetViewMatrix() const { return m_mView; }
  void SetViewMatrix(const QyMatrix44& view) { m_mView = view; }
  /// The view volume.
  QyFrustum& GetFrustum() { return m_Frustum; }
  const QyFrustum& GetFrustum() const { return m_Frustum; }

 private:
  QyMatrix44 m_mView;
  QyFrustum m_Frustum;
};
