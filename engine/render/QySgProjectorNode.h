#pragma once
// The runtime texture projector: throws the texture of its quad's material
// onto the receiving meshes of the subtree it registers with.

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyNodePtr.h"
#include "engine/render/QySgRenderTargetNode.h"
#include "engine/scene/QySgEntityNode.h"

class QyDefMaterialNode;
class QySgCameraNode;

/// A texture projector: an entity whose quad's material supplies the
/// projected texture and the shader state; the quad itself is never drawn.
/// Each frame it registers with its nearest render-node (or scene-node)
/// ancestor, whose subtree then draws every receiving section once more per
/// projector (`QyProjectorManager`). Its camera and matrices are recomputed
/// only while the entity manager's projector switch is on. It has no class
/// of its own in the catalogue: its definition makes it. Main thread only.
class QySgProjectorNode : public QySgEntityNode {
 public:
  /// Where the projection ends, whatever the definition says.
  static constexpr float FAR_PLANE = 10.0f;

  QySgProjectorNode() = default;

  /// Creates the camera (the camera manager's), greys the quad and takes
  /// its material and first stage's texture; 1. An unusable quad leaves
  /// the projector inert: it never registers.
  int PostCreate() override;
  /// Appends the projector to the projector list of its nearest ancestor
  /// that is a render node or a scene node. An inert projector, or one whose
  /// definition has a field of view outside (0, 180) degrees or a near plane
  /// outside (0, 10), does not register.
  void Update() override;
  /// While `m_uiEnableProjector` is on: the camera's lens and matrices and
  /// the texture matrix from the world matrix (see the source).
  void Render() override;
  /// Detaches and releases the camera, then the node's release.
  void OnRelease() override;

  /// A quad with material and texture, and a view giving finite matrices.
  bool CanProject() const;
  /// View x projection x texture bias: object positions to the texture.
  const QyMatrix44& GetTextureMatrix() const { return m_mTexture; }
  const QyMatrix44& GetViewProjection() const { return m_mViewProjection; }
  QySgCameraNode* GetCamera() const;
  /// The quad's material (`QyDefMaterialNode`) and texture, or null.
  QyDefMaterialNode* GetMaterial() const;
  QyNodeBase* GetTexture() const { return m_Quad.m_pTexture.Get(); }

 private:
  QyNodePtr m_pCamera;
  QyRenderQuad m_Quad;
  QyMatrix44 m_mTexture;
  QyMatrix44 m_mViewProjection;
};
