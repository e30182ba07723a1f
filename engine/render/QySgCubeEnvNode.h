#pragma once
// The runtime cube environment map node.

#include "engine/common/QyVector3.h"
#include "engine/scene/QySgEntityNode.h"

/// The runtime cube environment map node.
class QySgCubeEnvNode : public QySgEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgCubeEnvNode();

  QY_DECLARE_CLASS(QySgCubeEnvNode);

  /// One face of the cube map: the direction it faces, its up vector and a
  /// third vector, (0, -1, 0) for every face.
  struct Face {
    QyVector3 m_vDirection;
    QyVector3 m_vUp;
    QyVector3 m_vThird;
  };
  /// Number of faces.
  static constexpr int FACE_COUNT = 6;
  /// The six faces in the order -X, +X, +Y, -Y, +Z, -Z; the up vector is
  /// (0, 1, 0) except (0, 0, -1) for +Y and (0, 0, 1) for -Y.
  static const Face* GetFaces();
};
