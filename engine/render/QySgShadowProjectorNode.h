#pragma once
// A shadow projector: the view a shadow caster is drawn from into its shadow
// texture, and the matrices that throw that texture onto the receivers.

#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyVector4.h"
#include "engine/core/QyNodePtr.h"
#include "engine/scene/QySgEntityNode.h"

class QySgCameraNode;

/// A shadow projector (an entity node without a class of its own). The
/// shadow manager keeps a pool of ten and places them above its caster each
/// frame; a shadow projector definition in scene data makes one too, which
/// only keeps its own matrices up to date.
///
/// `Render` draws nothing: it rebuilds the projector's camera (its lens, view,
/// projection, world matrix and world-space view volume) and its matrices
/// from the node's world matrix. The camera is the projector's own (made with
/// it, counted). Main thread only.
class QySgShadowProjectorNode : public QySgEntityNode {
 public:
  /// Field of view of a projector for a point light (radians, both axes).
  static constexpr float POINT_FOV = 1.5707964f;
  /// Field of view of a projector for a directional light.
  static constexpr float DIRECTIONAL_FOV = 0.3839724f;
  static constexpr float NEAR_PLANE = 0.01f;
  static constexpr float FAR_PLANE = 500.0f;

  QySgShadowProjectorNode();
  ~QySgShadowProjectorNode() override;

  /// Releases the camera, then the entity's release.
  void OnRelease() override;
  /// A projector takes no part in the frame's update.
  void Update() override {}
  /// Recomputes camera and matrices: fields of view 22 degrees for a
  /// directional light, else 90 (a node with a definition takes the
  /// definition's two fields of view and near plane), near 0.01, far 500; the
  /// view looks along the world matrix's third row from its fourth, up the
  /// negated second row.
  void Render() override;

  /// The projector's camera (null only after release).
  QySgCameraNode* GetCamera() const;

  /// The light the projector stands for: its type (1 = directional) and its
  /// world position, or its direction for a directional light.
  std::uint32_t GetLightType() const { return m_uiLightType; }
  const QyVector4& GetLightVector() const { return m_vLightVector; }
  void SetLight(std::uint32_t type, const QyVector4& vector) {
    m_uiLightType = type;
    m_vLightVector = vector;
  }

  const QyMatrix44& GetProjection() const { return m_mProjection; }
  const QyMatrix44& GetView() const { return m_mView; }
  /// View x projection x the texture bias: world space to shadow-texture
  /// coordinates.
  const QyMatrix44& GetTextureMatrix() const { return m_mTexture; }
  const QyMatrix44& GetViewProjection() const { return m_mViewProjection; }

 private:
  QyNodePtr m_pCamera;
  std::uint32_t m_uiLightType = 0;
  QyVector4 m_vLightVector;
  QyMatrix44 m_mProjection;
  QyMatrix44 m_mView;
  QyMatrix44 m_mTexture;
  QyMatrix44 m_mViewProjection;
};
