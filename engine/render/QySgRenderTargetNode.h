#pragma once
// The runtime render-target node: a quad that shows a live view of the scene.

#include <cstdint>

#include "engine/common/QyVector4.h"
#include "engine/core/QyNodePtr.h"
#include "engine/scene/QySgEntityNode.h"

class QyDefNode;
class QySgCameraNode;
class QySgWindowBaseNode;
class QySgWindowNode;

/// Packed colour the quads of render-to-texture nodes are given.
inline constexpr std::uint32_t QY_RENDER_QUAD_COLOUR = 0x7F7F7F7Fu;

/// What a render-to-texture node takes from its quad mesh when it is made.
struct QyRenderQuad {
  /// Extents along the local x and y axes over the first six vertices.
  float m_fWidth = 0.0f;
  float m_fHeight = 0.0f;
  /// The first vertex normal.
  QyVector4 m_vNormal;
  /// The mesh's first material (`QyDefMaterialNode`) and its first stage's
  /// texture (counted); none while the quad is unusable.
  QyNodePtr m_pMaterial;
  QyNodePtr m_pTexture;

  /// Both extents finite and above 0.
  bool HasArea() const;
};

/// Reads the quad mesh of `definition`'s resource: the extents of the first
/// six positions, the first normal (with `withNormal`), the first material
/// and its first stage's texture; then greys the first six vertex colours
/// (`QY_RENDER_QUAD_COLOUR`) and refills the mesh's render streams for six
/// vertices. A mesh that is no entity mesh, has fewer than six vertices,
/// lacks the position or colour set (or the normal set with `withNormal`),
/// a material, a first stage or its texture changes nothing and gives false,
/// `quad` left empty.
bool QyReadRenderQuad(const QyDefNode* definition, bool withNormal, QyRenderQuad& quad);

/// The window being recorded when it is an ordinary window (not a
/// render-to-texture one), else null.
QySgWindowBaseNode* QyCurrentSceneWindow();

/// Whether `texture` (a texture definition) has a resource that was bound
/// for drawing in this frame or the previous one.
bool QyIsTargetTextureInUse(const QyNodeBase* texture);

/// Borrows a window and a camera from the window manager's pools for one
/// render-to-texture pass under `parent`: the window loses its debug-draw
/// bit, takes `parent`'s clear colour, base flags `windowFlags` and the
/// camera, and draws `parent`'s scene roots; the camera takes base flags
/// `cameraFlags` and loses its area. The window is not yet queued.
QySgWindowNode* QyBorrowTargetWindow(QySgWindowBaseNode& parent, std::uint32_t windowFlags,
                                     std::uint32_t cameraFlags);

/// Gives a render-to-texture camera its view and projection: the
/// view-projection is their product, its local and world matrices the
/// inverse of the view, its view volume is rebuilt under that matrix and its
/// projection and matrix are marked up to date.
void QyPlaceTargetCamera(QySgCameraNode& camera, const QyMatrix44& view, const QyMatrix44& projection);

/// A render-target node: an entity whose quad carries a material whose
/// first texture is a render-target texture. Each draw in an ordinary
/// window borrows a window and a camera from the window manager's pools,
/// places the camera behind the quad looking through it and queues the
/// window as a render-to-texture window of the current window for this
/// frame. The quad itself is never drawn. It has no class of its own in the
/// catalogue: its definition makes it. Main thread only.
class QySgRenderTargetNode : public QySgEntityNode {
 public:
  QySgRenderTargetNode() = default;

  /// Measures the quad, greys its vertex colours and takes the texture
  /// (`QyReadRenderQuad`); 1. An unusable quad leaves the node inert.
  int PostCreate() override;
  /// Nothing inside a render-to-texture window, without a usable quad of
  /// some area, or while the texture was not bound in this frame or the
  /// previous one. Otherwise borrows a window (flag 0x20000) and a camera
  /// (0x100 cleared, 0x20000 set), queues the window under the current one
  /// drawing its scene roots, places the camera (`UpdateCamera`) and makes
  /// the texture the window's target.
  void Render() override;
  /// Places the borrowed window's camera: a = width / 2, b = height / 2, d
  /// = a; eye d behind the quad along its z axis, looking at its centre,
  /// up -(x.y, y.y, z.y) of its axes; 90 degrees both ways, x scale a / b,
  /// near d, far the active camera's far plane. Nothing without a window.
  void UpdateCamera();

  float GetWidth() const { return m_Quad.m_fWidth; }
  float GetHeight() const { return m_Quad.m_fHeight; }
  /// The target texture, or null for an inert node.
  QyNodeBase* GetTexture() const { return m_Quad.m_pTexture.Get(); }
  /// The window borrowed in the latest draw (not counted), or null.
  QySgWindowNode* GetWindow() const { return m_pWindow; }

 private:
  QySgWindowNode* m_pWindow = nullptr;
  QyRenderQuad m_Quad;
};
