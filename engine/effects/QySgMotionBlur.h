#pragma once
// The motion blur.

#include <cstdint>

#include "engine/core/QySgNode.h"
#include "engine/draw/QyDeferredSection.h"

/// Blurs the whole frame (bucket 9) in one of three ways, by "BlurType": 0
/// feedback (the previous blurred frame laid over the current one, offset by
/// a displacement whose sign alternates every frame), 1 expansion (the frame
/// zoomed in on itself in several passes), 2 shake (the frame laid over
/// itself along circling paths whose radius dies away after a trigger).
/// Switched by "m_uiEnableBlurr". Main thread only.
class QySgMotionBlur : public QySgNode, public QyAfterDrawObject {
 public:
  /// Passes of the shake tables; type 2 uses at most this many.
  static constexpr std::uint32_t SHAKE_PASSES = 8;
  /// Type 1 uses at most this many passes.
  static constexpr std::uint32_t MAX_EXPANSION_PASSES = 256;

  /// An object with the identity of its class's descriptor.
  QySgMotionBlur();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgMotionBlur);

  /// The base reset, then the shake radius 0 (or "Radius" when
  /// "BlurShakeLength" is below 0) and the shake time 0.
  int Reset() override;
  /// Queues the node into bucket 9 unless switched off or its type's factor
  /// is below 0.01.
  void Render() override;
  void AfterDraw(const QyDeferredSection& section) override;
  /// The pass of the current type.
  void RenderDeferred();
  /// Sets Enabled, ActiveRender and ActiveUpdate; the shake radius becomes
  /// "Radius", the shake time 0; 1.
  int Trigger() override;

  std::uint32_t GetBlurType() const { return m_uiBlurType; }
  void SetBlurType(std::uint32_t type) { m_uiBlurType = type; }
  float GetBlurFactor() const { return m_fBlurFactor; }
  void SetBlurFactor(float factor) { m_fBlurFactor = factor; }
  float GetExpansionBlurFactor() const { return m_fExpansionBlurFactor; }
  void SetExpansionBlurFactor(float factor) { m_fExpansionBlurFactor = factor; }
  float GetRadius() const { return m_fRadius; }
  void SetRadius(float radius) { m_fRadius = radius; }
  float GetShakeRadius() const { return m_fShakeRadius; }
  float GetShakeTime() const { return m_fShakeTime; }
  std::uint32_t GetRestart() const { return m_uiRestart; }
  float GetShakePhase(std::uint32_t pass) const { return pass < SHAKE_PASSES ? m_afShakePhase[pass] : 0.0f; }
  /// The shared sign toggle of the feedback offset.
  static std::uint32_t GetSignToggle() { return ms_uiSignToggle; }
  static void SetSignToggle(std::uint32_t toggle) { ms_uiSignToggle = toggle; }

  std::uint32_t m_uiStartLevel = 0;
  float m_fInteraxialDisplacementY = 0.0f;
  float m_fInteraxialDisplacementX = 0.0f;
  std::uint32_t m_uiExpansionStartLevel = 1;
  float m_fExpansionOffsetU = 5.5f;
  float m_fExpansionOffsetV = 6.0f;
  float m_fExpansionStepU = 3.6f;
  float m_fExpansionStepV = 4.2f;
  std::uint32_t m_uiExpansionBlurCount = 5;
  float m_fBlurShakeLength = 1.0f;
  float m_fBlurShakeSpeed = 1.0f;

 private:
  static std::uint32_t ms_uiSignToggle;

  void Feedback();
  void Expansion();
  void Shake();
  // Steps 2 to 4 of types 1 and 2: the work pair, the blit material, the
  // frame copied into A at half alpha and A into B; false (nothing drawn)
  // when a target is missing.
  bool PreparePair(class QyDefRenderTargetTextureNode*& a, QyDefRenderTargetTextureNode*& b);
  // B's alpha filled, B drawn over the frame at `factor` opacity.
  void Overlay(QyDefRenderTargetTextureNode* b, float factor);

  std::uint32_t m_uiRestart = 1;
  std::uint32_t m_uiBlurType = 0;
  float m_fBlurFactor = 0.0f;
  float m_fExpansionBlurFactor = 0.0f;
  float m_afShakePhase[SHAKE_PASSES] = {0.0f, 1.5f, 1.0f, 0.5f, 0.0f, 1.5f, 1.0f, 0.5f};
  float m_afShakeDirection[SHAKE_PASSES] = {1.0f, -1.5f, 1.0f, -1.5f, 1.0f, -1.5f, 1.0f, -1.5f};
  float m_afShakeSpeed[SHAKE_PASSES] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
  float m_fRadius = 0.0f;
  float m_fShakeRadius = 0.0f;
  float m_fShakeTime = 0.0f;
  // The frame counter of the last feedback pass: a frame without it restarts
  // the accumulation from a fresh copy.
  std::uint32_t m_uiLastFeedbackFrame = 0;
  bool m_bFeedbackRan = false;
};
