#pragma once
// The definition of a camera.

#include "engine/core/QyDefTransformNode.h"

/// A camera definition: a transform definition whose matrix places the
/// camera. A data package hangs each of its root camera definitions under
/// the area definition that contains the camera's position.
///
/// So far it carries its class identity and answers the loader's camera
/// test; its registration with the camera manager, its fields and its
/// instances come with the cameras. Main thread only.
class QyDefCameraNode : public QyDefTransformNode {
 public:
  QyDefCameraNode();

  QY_DECLARE_CLASS(QyDefCameraNode);
  bool IsCameraDefinition() const override { return true; }
};
