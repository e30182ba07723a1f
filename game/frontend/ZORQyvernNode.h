#pragma once
// A control that shows an engine particle effect: the front end's title smoke.

#include "engine/core/QyNodePtr.h"
#include "gui/Control.h"
#include "gui/ControlDef.h"

/// Puts the front end's title smoke, an engine particle project, on a GUI
/// screen. The first control of this type made loads the project
/// ("Data/Global/UI/FE_Scene_smoke.Qvp", when the GUI's files have it) into
/// one reference all of them share; the first one destroyed unloads it.
/// Init finds the smoke's particle system, force point and particle type by
/// name in the particle manager; each update keeps the emitter at the
/// control's centre, the force point at the mouse cursor, and fades the
/// smoke with the control's alpha (halved while disabled). Hovering plays
/// the sound "menu_smoke:0"; hiding the control's layer switches the
/// particle system off. Main thread only.
class ZORQyvernNode : public Gui::Control {
 public:
  static constexpr const char* kProjectFile = "Data/Global/UI/FE_Scene_smoke.Qvp";
  static constexpr const char* kSystemName = "PSys2DTitleSmoke:0";
  static constexpr const char* kForcePointName = "PForcePoint2DTitleSmoke:Cursor";
  static constexpr const char* kParticleDefName = "PDef2DTitleSmoke:0";
  static constexpr const char* kHoverSound = "menu_smoke:0";

  /// The control; loads the shared project when no control holds it.
  explicit ZORQyvernNode(const Gui::ControlDef& definition);
  /// Unloads the shared project when it is loaded, then lets the smoke's
  /// nodes go.
  ~ZORQyvernNode() override;

  /// Finds the three nodes by name (a name not found leaves its reference
  /// empty); reads no values.
  void Init(const Gui::ControlDef& definition) override;
  void OnHoverStart() override;
  void OnHoverStop() override;
  /// No press sound.
  void OnPressSound() override {}
  /// Shown: the system is reset, enabled and drawn; hidden: it is disabled
  /// and keeps its other flags. Either way it is placed at the control and
  /// the particle type and force point are reset.
  void OnLayerVisible(bool shown) override;
  void Update(float seconds) override;
  /// Draws the particle system.
  void Render() override;

  QyNodeBase* GetParticleSystem() const { return m_ptrParticleSystem.Get(); }
  QyNodeBase* GetForcePoint() const { return m_ptrForcePoint.Get(); }
  QyNodeBase* GetParticleDef() const { return m_ptrParticleDef.Get(); }

  /// The project every control of this type shares (null when none is loaded).
  static QyNodeBase* GetSharedProject() { return ms_ptrProject.Get(); }
  /// Detaches and lets go of the shared project when one is loaded; the
  /// application's shutdown and tests call it.
  static void ReleaseSharedProject();

 private:
  /// The particle system's translation at the control's centre, in screen
  /// units.
  void PlaceSystem();

  QyNodePtr m_ptrParticleSystem;
  QyNodePtr m_ptrForcePoint;
  QyNodePtr m_ptrParticleDef;
  static QyNodePtr ms_ptrProject;
};
