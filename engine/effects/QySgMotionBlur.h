#pragma once
// The runtime motion blur node.

#include <cstdint>

#include "engine/core/QySgNode.h"

/// The runtime motion blur node.
class QySgMotionBlur : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgMotionBlur();

  QY_DECLARE_CLASS(QySgMotionBlur);

  /// The attributes "BlurType" (0 motion, 1 concentric, 2 dizzy),
  /// "BlurFactor", "ExpansionBlurFactor" and "Radius".
  std::uint32_t GetBlurType() const { return m_uiBlurType; }
  void SetBlurType(std::uint32_t type) { m_uiBlurType = type; }
  float GetBlurFactor() const { return m_fBlurFactor; }
  void SetBlurFactor(float factor) { m_fBlurFactor = factor; }
  float GetExpansionBlurFactor() const { return m_fExpansionBlurFactor; }
  void SetExpansionBlurFactor(float factor) { m_fExpansionBlurFactor = factor; }
  float GetRadius() const { return m_fRadius; }
  void SetRadius(float radius) { m_fRadius = radius; }
  /// Starts the blur; counted.
  int Trigger() override;
  std::uint32_t GetTriggerCount() const { return m_uiTriggers; }

 private:
  std::uint32_t m_uiBlurType = 0;
  float m_fBlurFactor = 0.0f;
  float m_fExpansionBlurFactor = 0.0f;
  float m_fRadius = 0.0f;
  std::uint32_t m_uiTriggers = 0;
};
