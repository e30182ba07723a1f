#pragma once
// The runtime colour filter.

#include <cstdint>

#include "engine/common/QyfRGBA.h"
#include "engine/core/QySgNode.h"

/// The frame's filter values, published by the filter's Update: a colour
/// multiplier and a colour addend.
struct QyFilterValues {
  QyfRGBA m_Multiplier{1.0f, 1.0f, 1.0f, 1.0f};
  QyfRGBA m_Addend{0.0f, 0.0f, 0.0f, 0.0f};
};

/// The colour filter: blends its current colour and intensity towards a
/// target over a given time and, every frame, publishes them as the frame's
/// filter multiplier and addend. Switched by the effect manager's
/// "m_uiEnableEmotionFilter". Main thread only.
class QySgFilter : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgFilter();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgFilter);

  /// The values published last (identity before any).
  static const QyFilterValues& GetPublished() { return ms_Published; }
  /// Back to identity, for tests.
  static void ResetPublished() { ms_Published = QyFilterValues{}; }

  /// Nothing: in particular no fresh first update; 1.
  int Reset() override { return 1; }
  /// Advances the blend and publishes.
  void Update() override;
  /// Sets Enabled, ActiveRender and ActiveUpdate and blends to the first
  /// preset over "DefaultBlendTime"; 1.
  int Trigger() override;

  /// Starts a blend from the current values to `colour` and `intensity` over
  /// `seconds` (0: at once; a negative time leaves the current values).
  void BlendToColour(const QyfRGBA& colour, const QyfRGBA& intensity, float seconds);
  /// Blends to the preset named `name` exactly (an unnamed preset is
  /// "NoName"); false, with nothing changed, when there is none.
  bool BlendToPreset(const char* name, float seconds);
  /// Blends to the preset at `position` (0 the first); a negative position
  /// blends to neutral; false, with nothing changed, past the last preset.
  bool BlendToPresetAt(std::int32_t position, float seconds);
  /// `BlendToPreset` over "DefaultBlendTime".
  bool BlendToPresetDefault(const char* name) { return BlendToPreset(name, m_fDefaultBlendTime); }

  const QyfRGBA& GetCurrentColour() const { return m_CurrentColour; }
  const QyfRGBA& GetCurrentIntensity() const { return m_CurrentIntensity; }
  /// Where the blend goes (what a saved game keeps).
  const QyfRGBA& GetTargetColour() const { return m_TargetColour; }
  const QyfRGBA& GetTargetIntensity() const { return m_TargetIntensity; }
  float GetBlendElapsed() const { return m_fBlendElapsed; }
  float GetBlendDuration() const { return m_fBlendDuration; }
  float GetDefaultBlendTime() const { return m_fDefaultBlendTime; }
  void SetDefaultBlendTime(float seconds) { m_fDefaultBlendTime = seconds; }

 private:
  static QyFilterValues ms_Published;

  float m_fBlendElapsed = 0.0f;
  float m_fBlendDuration = 0.0f;
  float m_fDefaultBlendTime = 1.0f;
  QyfRGBA m_StartColour{1.0f, 1.0f, 1.0f, 1.0f};
  QyfRGBA m_CurrentColour{1.0f, 1.0f, 1.0f, 1.0f};
  QyfRGBA m_TargetColour{1.0f, 1.0f, 1.0f, 1.0f};
  QyfRGBA m_StartIntensity{0.0f, 0.0f, 0.0f, 0.0f};
  QyfRGBA m_CurrentIntensity{0.0f, 0.0f, 0.0f, 0.0f};
  QyfRGBA m_TargetIntensity{0.0f, 0.0f, 0.0f, 0.0f};
  QyfRGBA m_NeutralColour{1.0f, 1.0f, 1.0f, 1.0f};
  QyfRGBA m_NeutralIntensity{0.0f, 0.0f, 0.0f, 0.0f};
};
