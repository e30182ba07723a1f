#pragma once
// The runtime reflector node: a flat mirror or water surface that renders
// what it reflects (or, refracting, what lies below it) into a texture.

#include <cstdint>

#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"
#include "engine/render/QySgRenderTargetNode.h"
#include "engine/scene/QySgEntityNode.h"

class QySgCameraNode;
class QySgWindowNode;

/// A planar reflector: an entity whose quad's material carries the
/// render-target texture that receives the reflection. While the entity
/// manager's reflector switch is on, every `m_uiReflectorUpdateFreq`-th draw
/// in an ordinary window borrows a window and a camera, places the camera at
/// the mirror image of the active camera (sheared so the quad stays put on
/// the screen), marks the window as a reflection window (window word 0x80:
/// only meshes flagged ReflectionRender draw in it) and gives it a clip
/// camera whose view volume starts at the reflector. Main thread only.
class QySgReflectorNode : public QySgEntityNode {
 public:
  /// Refractive index ratio and refraction depth scale of the reflection
  /// camera.
  static constexpr float REFRACTIVE_RATIO = 1.0f;
  static constexpr float REFRACTION_DEPTH_SCALE = 1.0f;

  /// A reflector with its clip camera and its draw counter at 0.
  QySgReflectorNode();

  QY_DECLARE_CLASS(QySgReflectorNode);

  /// Measures the quad, keeps its first normal, greys its vertex colours and
  /// takes the texture (`QyReadRenderQuad`); 1, or 0 without a definition.
  /// An unusable quad leaves the reflector inert.
  int PostCreate() override;
  /// Nothing while reflectors are off. The draw counter goes up; below the
  /// update frequency nothing more (0 or 1 updates on every draw), else it
  /// starts again and, in an ordinary window with a usable quad of some area
  /// whose texture was bound in this frame or the previous one, a window and
  /// camera are borrowed and queued with the reflector's fog, the
  /// reflection mark, the texture and the clip camera
  /// (`UpdateReflectionCamera`).
  void Render() override;
  /// Places the borrowed camera at the mirror image of the active camera
  /// (or, refracting, below the plane) and the clip camera at the quad.
  void UpdateReflectionCamera();
  /// Destroys the clip camera's subtree when it hangs in a tree and drops
  /// the reflector's reference to it, then the node's destroy.
  int Destroy(int withChildren) override;
  /// Drops the clip camera, then the node's release.
  void OnRelease() override;

  QySgCameraNode* GetClipCamera() const;
  /// The window borrowed in the latest update (not counted), or null.
  QySgWindowNode* GetWindow() const { return m_pWindow; }
  QyNodeBase* GetTexture() const { return m_Quad.m_pTexture.Get(); }
  float GetWidth() const { return m_Quad.m_fWidth; }
  float GetHeight() const { return m_Quad.m_fHeight; }
  std::uint32_t GetDrawCounter() const { return m_uiDrawCounter; }
  /// The mirror eye and the camera position of the latest placement.
  const QyVector3& GetMirrorEye() const { return m_vMirrorEye; }
  const QyVector3& GetCameraPosition() const { return m_vCameraPosition; }

 private:
  QySgWindowNode* m_pWindow = nullptr;
  QyNodePtr m_pClipCamera;
  QyRenderQuad m_Quad;
  std::uint32_t m_uiDrawCounter = 0;
  QyVector3 m_vMirrorEye;
  QyVector3 m_vCameraPosition;
};
