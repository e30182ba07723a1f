#pragma once
// The adaptive gamma correction node.

#include <cstdint>

#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"
#include "engine/draw/QyDeferredSection.h"
#include "platform/GpuDevice.h"

/// Adaptive gamma (full screen only): measures the brightness of the frame
/// on a 64 x 64 copy, moves a black, a white and a mid point slowly towards
/// what it measured and turns them into the display's gamma ramp. The work
/// is a cycle of three frames shared by every gamma node: reduce, measure
/// and adapt, apply. Switched by the effect manager's
/// "m_uiEnableAdaptiveGamma" (off by default). Main thread only.
class QySgGammaCorrection : public QySgNode, public QyAfterDrawObject {
 public:
  /// An object with the identity of its class's descriptor.
  QySgGammaCorrection();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgGammaCorrection);

  /// Makes the material; 1.
  int PostCreate() override;
  /// Lets the material go, then the node's release.
  void OnRelease() override;
  /// In full screen with the switch on: queues the node into bucket 8.
  void Render() override;
  /// With the switch on and the node not both enabled and rendered: sets the
  /// ramp of the current points every frame.
  void Update() override;
  /// The measurement panel and the ramp panel.
  void DebugRender() override;
  /// One step of the three-frame cycle.
  void AfterDraw(const QyDeferredSection& section) override;
  void RenderDeferred();

  /// Measures a 64 x 64 image of 32-bit texels (the first byte of each is
  /// its brightness), `pitch` bytes from row to row: histogram, measured
  /// black, white and mean with the range rules.
  void Analyse(const std::uint8_t* texels, std::int32_t pitch);
  /// Moves the points towards the measured values by `step`.
  void Adapt(float step);
  /// The ramp of the current points.
  void BuildRamp(platform::GpuGammaRamp& ramp) const;
  /// The exponent of the current points.
  float Exponent() const;

  /// The shared phase of the cycle (0, 1, 2) and ramp.
  static std::uint32_t GetPhase() { return ms_uiPhase; }
  static void SetPhase(std::uint32_t phase) { ms_uiPhase = phase % 3; }
  static const platform::GpuGammaRamp& GetRamp() { return ms_Ramp; }

  QyNodeBase* GetMaterial() const { return m_pMaterial.Get(); }
  float GetBlack() const { return m_fBlack; }
  float GetWhite() const { return m_fWhite; }
  float GetMid() const { return m_fMid; }
  void SetPoints(float black, float white, float mid) {
    m_fBlack = black;
    m_fWhite = white;
    m_fMid = mid;
  }
  float GetMeasuredBlack() const { return m_fMeasuredBlack; }
  float GetMeasuredWhite() const { return m_fMeasuredWhite; }
  float GetMeasuredMean() const { return m_fMeasuredMean; }
  const float* GetHistogram() const { return m_afHistogram; }

  static constexpr std::uint32_t IMAGE_SIZE = 64;

 private:
  static std::uint32_t ms_uiPhase;
  static platform::GpuGammaRamp ms_Ramp;

  // Phase 0: the frame into A, its brightness into L; false when skipped.
  bool Reduce();
  // Phase 1: L read back and analysed, then adapted; false when skipped.
  bool Measure();
  // Phase 2: the ramp built and set.
  void Apply();

  QyNodePtr m_pMaterial;
  std::uint32_t m_uiReserved = 0;
  float m_fBlack = 0.0f;
  float m_fWhite = 1.0f;
  float m_fMid = 0.5f;
  float m_afHistogram[256] = {};
  float m_fMeasuredBlack = 0.0f;
  float m_fMeasuredWhite = 0.0f;
  float m_fMeasuredMean = 0.0f;
  float m_fExponentGain = 0.8f;
  float m_fWhiteFloor = 0.4f;
  float m_fBlackCeiling = 0.4f;
  float m_fFallRate = 0.1f;
  float m_fRiseRate = 0.2f;
  float m_fMidRate = 0.07f;
  float m_fBlackFraction = 0.01f;
  float m_fWhiteFraction = 0.01f;
  float m_fMinBlackPointRange = 0.2f;
  float m_fMinWhitePointRange = 0.2f;
};
