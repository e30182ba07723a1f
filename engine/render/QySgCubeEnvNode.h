#pragma once
// The runtime cube environment map node.

#include "engine/common/QyVector3.h"
#include "engine/render/QySgRenderTargetNode.h"
#include "engine/scene/QySgEntityNode.h"

class QySgWindowNode;

/// The editor icon of the cube environment classes.
inline constexpr const char* QY_CUBE_ENV_ICON = "Icons/QyCubeEnvNode.bmp";

/// A cube environment map: an entity whose mesh's material carries a cube
/// render-target texture. Each draw in an ordinary window borrows six
/// windows and six cameras, one per face, and queues the windows, in face
/// order, as render-to-texture windows of the current window; the frame
/// driver draws each into its face. The face cameras share one field of
/// view (90 degrees at first). Main thread only.
class QySgCubeEnvNode : public QySgEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgCubeEnvNode();

  /// Registered with tag "QCVI", the entity manager; its icon.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgCubeEnvNode);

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

  /// Base flags of the face windows and cameras.
  static constexpr std::uint32_t FACE_FLAGS = 0x20100;
  static constexpr float FACE_NEAR = 0.00001f;
  static constexpr float FACE_FAR = 1000.0f;
  /// Change of the shared field of view per face drawn while a keypad key
  /// (+ or -) is held in the overlay's debug mode.
  static constexpr float FOV_STEP = 0.01f;
  /// The field of view, in degrees, all face cameras share.
  static float GetFieldOfView() { return SharedFieldOfView(); }
  static void SetFieldOfView(float degrees) { SharedFieldOfView() = degrees; }

  /// Measures the mesh, keeps its first normal, greys its vertex colours
  /// and takes the cube texture (`QyReadRenderQuad`); 1. An unusable mesh
  /// leaves the node inert.
  int PostCreate() override;
  /// Nothing inside a render-to-texture window, without a usable mesh, or
  /// while the texture was not bound in this frame or the previous one.
  /// Otherwise for each face in order: a pooled window (flags 0x20100, no
  /// debug drawing, no clip camera, camera-aspect mode 0, drawing the
  /// current window's scene roots into that face of the texture) and a
  /// pooled camera (flags 0x20100, no area) at the node looking along the
  /// face with the shared field of view, aspect 1, near 0.00001, far 1000,
  /// queued under the current window.
  void Render() override;
  /// "(name), x, y, z" 0.01 above the node and its axes (size 0.2, sized
  /// on the screen).
  void DebugRender() override;

  /// The window of face 5 after a draw (not counted), or null.
  QySgWindowNode* GetWindow() const { return m_pWindow; }
  QyNodeBase* GetTexture() const { return m_Quad.m_pTexture.Get(); }

 private:
  static float& SharedFieldOfView();

  QySgWindowNode* m_pWindow = nullptr;
  QyRenderQuad m_Quad;
};
