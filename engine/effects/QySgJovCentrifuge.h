#pragma once
// The runtime centrifuge effect node.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"

/// One stored camera view of the centrifuge's scene: the default camera's
/// placement (row vectors, translation in the last row) and its fields of
/// view in degrees.
struct QyJovCentrifugePreset {
  QyMatrix44 m_mPlacement;
  float m_fHorizFov = 60.0f;
  float m_fVertFov = 60.0f;
};

/// What the centrifuge takes from its scene's data: the names of the
/// character entity and of its three areas, and the 25 camera views. The
/// game fills it when a set whose scenes place the node loads, from the
/// file beside the set (`QySgJovCentrifugeConfigFile`); the node reads it
/// when it sets up.
struct QyJovCentrifugeConfig {
  static constexpr std::uint32_t PRESETS = 25;

  std::string m_strEntity;
  std::array<std::string, 3> m_astrAreas;
  std::array<QyJovCentrifugePreset, PRESETS> m_aPresets;
};

/// A scripted vortex sequence for one scene: once its character entity is
/// found it seeds the shared generator with 2 (once), switches the scene's
/// particle systems, emitters, lightning bolts and areas on and off along a
/// fixed 21-step timeline, drives a vortex force, cuts the default camera
/// between the configured views at random intervals, shakes the camera in
/// use through its eye offset, pulses the entity's transparency and, in its
/// last phase, flashes the screen. Every node it controls is held by a
/// counted reference. Without a configuration (or while the entity cannot be
/// found) it does nothing and tries again at every update. Main thread only.
class QySgJovCentrifuge : public QySgNode {
 public:
  /// Steps of the timeline.
  static constexpr std::uint32_t STEPS = 21;
  /// The nodes it switches off at set-up, in order.
  static constexpr std::uint32_t CONTROLLED = 16;

  /// An object with the identity of its class's descriptor, named
  /// "QySgJovCentrifuge".
  QySgJovCentrifuge();
  ~QySgJovCentrifuge() override;

  /// No attributes; the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgJovCentrifuge);

  /// Takes `config` as the configuration of every centrifuge: refused (false,
  /// and no configuration kept) when a name is empty or a preset holds a
  /// value that is not finite.
  static bool SetConfiguration(const QyJovCentrifugeConfig& config);
  /// Forgets the configuration.
  static void ClearConfiguration();
  /// The configuration, or null.
  static const QyJovCentrifugeConfig* GetConfiguration();

  /// Local time 0 and the set-up due again (its lookups and seeding are not
  /// repeated once the entity was found); 1.
  int Reset() override;
  /// The set-up while due, then the camera cuts, the timeline and its
  /// events, and the pulse.
  void Update() override;
  /// The camera shake through the eye offset and, in flash mode, the
  /// screen fill on layer 3; nothing before the set-up.
  void Render() override;
  /// Lets every held node go.
  void OnRelease() override;

  /// The default camera takes preset `n` (0 to 24; others are ignored): its
  /// placement and fields of view.
  void SetCameraPreset(std::uint32_t n);

  bool IsSetUpPending() const { return m_uiSetUpPending != 0; }
  std::uint32_t GetStep() const { return m_uiStep; }
  std::uint32_t GetMode() const { return m_uiMode; }
  float GetShake() const { return m_fShake; }
  float GetDrift() const { return m_fDrift; }
  float GetCutBase() const { return m_fCutBase; }
  float GetCutCountdown() const { return m_fCutCountdown; }
  float GetStepTimer() const { return m_fStepTimer; }
  float GetPulseWeight() const { return m_fPulseWeight; }
  float GetFlashWeight() const { return m_fFlashWeight; }
  std::uint32_t GetControlledCount() const { return static_cast<std::uint32_t>(m_aControlled.size()); }
  QyNodeBase* GetControlled(std::uint32_t i) const { return m_aControlled[i].Get(); }
  QyNodeBase* GetEntity() const { return m_ptrEntity.Get(); }
  /// The preset chosen by the last cut or event; -1 before any.
  std::int32_t GetLastPreset() const { return m_iLastPreset; }

 private:
  void LookUp(const QyJovCentrifugeConfig& config);
  void RunEvent(std::uint32_t event, float dt);
  void SetForceMultiplier(float value);
  float GetEntityAlpha() const;
  void SetEntityAlpha(float alpha);

  std::uint32_t m_uiSetUpPending = 1;
  QyNodePtr m_ptrEntity;
  QyNodePtr m_ptrAreas[3];
  QyNodePtr m_ptrFloorSystems[2];
  QyNodePtr m_ptrRefractFloor;
  /// Centrifuge systems and emitters by their number, 0 to 4.
  QyNodePtr m_ptrSystems[5];
  QyNodePtr m_ptrEmitters[5];
  QyNodePtr m_ptrVortex;
  QyNodePtr m_ptrLightning[3];
  std::vector<QyNodePtr> m_aControlled;
  std::uint32_t m_uiStep = 0;
  std::uint32_t m_uiPendingEvent = 0;
  float m_fStepTimer = 0.0f;
  float m_fPulsePhase = 0.0f;
  float m_fPulseWeight = 0.0f;
  float m_fFlashPhase = 0.0f;
  float m_fFlashWeight = 0.0f;
  float m_fDrift = 0.0f;
  float m_fShake = 0.0f;
  float m_fCutCountdown = 0.0f;
  float m_fCutBase = 4.0f;
  std::uint32_t m_uiMode = 0;
  std::int32_t m_iLastPreset = -1;
};
