#pragma once
// The PDA's 3D model, floating in front of the camera.

#include <array>
#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"

class QyNodeBase;
class QySgNode;

namespace Gui {
class Gui;
}  // namespace Gui

/// The PDA's model while the PDA is open: its entity hangs first under the
/// default scene, is placed every frame in front of the current camera at
/// the distance that makes it fill the same share of the view whatever the
/// field of view, faces the viewer and tilts while the right mouse button
/// drags. It fades with the PDA and takes the tint of the nearest light of
/// the area it stands in, which it writes into its own light "pda_light".
/// The entity draws in the GUI's render layer, after the scene, and a
/// depth-clear node, its last child, lets the model draw over the scene. Owned by the PDA. Main thread only.
class ZORPDA3DModel {
 public:
  static constexpr const char* kPackagePath = "Data/Global/Graphics/Objects/PDA/pda";
  static constexpr const char* kLightName = "pda_light";
  static constexpr const char* kSceneName = "QyDefaultScene";
  /// Share of the model's height that the view shows around it.
  static constexpr float kSizeFactor = 1.2f;
  /// Degrees of tilt per GUI unit of mouse movement, and the limits.
  static constexpr float kTiltPerUnit = 0.2f;
  static constexpr float kMaxYaw = 35.0f;
  static constexpr float kMaxPitch = 25.0f;
  /// The tint is 0.4 + 0.6 x the light's colour scaled to a largest
  /// component of 1.
  static constexpr float kTintBase = 0.4f;
  static constexpr float kTintShare = 0.6f;
  /// The render layer of the entity: the GUI's, drawn after the scene.
  static constexpr std::int32_t kRenderLayer = 9;
  /// Light definition flag that marks the light as driven by code.
  static constexpr std::uint32_t kLightDrivenFlag = 1u << 23;

  /// Loads the package at `path` (resolved by the platform's file object)
  /// and instances its first entity definition under the default scene,
  /// hidden. A package that does not load or holds no entity definition is
  /// the fatal error "Error no valid entitys in pda model %s"; when the
  /// reporter returns, the model stays empty and every operation does
  /// nothing.
  explicit ZORPDA3DModel(const char* path = kPackagePath);
  ~ZORPDA3DModel();
  ZORPDA3DModel(const ZORPDA3DModel&) = delete;
  ZORPDA3DModel& operator=(const ZORPDA3DModel&) = delete;

  /// Shows or hides the entity (its Enabled flag) and with it the bodies
  /// linked to it (their enabled group bit, 0x80000), so that the hidden
  /// model takes no pick.
  void Show();
  void Hide();
  /// Fades the entities to `alpha`, tilts by the GUI's right-button drag,
  /// places the model before the current camera and works out its tint.
  void Update(Gui::Gui* gui, float alpha, float frameTime);
  /// Draws nothing: the entity is drawn with the scene.
  void Render() {}
  /// White tint and no current area: the tint is worked out afresh.
  void Reset();

  QySgNode* GetEntity() const;
  QySgNode* GetDepthClear() const;
  QySgNode* GetLight() const;
  QySgNode* GetCurrentArea() const;
  const std::array<float, 4>& GetLightColour() const { return m_lightColour; }
  const QyMatrix44& GetModelMatrix() const { return m_modelMatrix; }
  float GetYaw() const { return m_yaw; }
  float GetPitch() const { return m_pitch; }
  float GetSize() const { return m_size; }

 private:
  void FindLight(QyNodeBase* package);
  // Show and Hide.
  void SetShown(bool shown);
  void Place();
  void Tint(const QyVector3& position);

  QyNodePtr m_ptrEntity;
  QyNodePtr m_ptrPackage;
  QyNodePtr m_ptrClearZ;
  QyNodePtr m_ptrLight;
  QyNodePtr m_ptrCurrentArea;
  std::array<float, 4> m_lightColour{1.0f, 1.0f, 1.0f, 1.0f};
  QyMatrix44 m_modelMatrix;
  float m_yaw = 0.0f;
  float m_pitch = 0.0f;
  float m_size = 0.0f;
};
