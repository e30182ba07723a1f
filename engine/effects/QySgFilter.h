#pragma once
// The runtime filter node.

#include "engine/common/QyfRGBA.h"
#include "engine/core/QySgNode.h"

/// The runtime filter node.
class QySgFilter : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgFilter();

  QY_DECLARE_CLASS(QySgFilter);

  /// Blends to `colour` at `intensity` over `seconds` (0: at once).
  void BlendToColour(const QyfRGBA& colour, float intensity, float seconds);
  /// Blends to the colour of the definition's preset of that name (full
  /// intensity); false, with nothing changed, when the filter has no such
  /// preset.
  bool BlendToPreset(const char* name, float seconds);

  /// Where the blend goes, and over how long.
  const QyfRGBA& GetTargetColour() const { return m_TargetColour; }
  float GetTargetIntensity() const { return m_fTargetIntensity; }
  float GetBlendTime() const { return m_fBlendTime; }

 private:
  QyfRGBA m_TargetColour{1.0f, 1.0f, 1.0f, 1.0f};
  float m_fTargetIntensity = 1.0f;
  float m_fBlendTime = 0.0f;
};
