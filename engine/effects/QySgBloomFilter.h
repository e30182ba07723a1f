#pragma once
// The bloom luminance filter.

#include "engine/common/QyVector4.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"
#include "engine/draw/QyDeferredSection.h"

/// Writes the bloom mask into the alpha channel of the frame (bucket 7): the
/// frame is copied and drawn back over itself through a shader that writes
/// alpha only. Sets the window's bloom-mask flag, without which the
/// multi-level bloom draws nothing. Switched by "m_uiEnableAdaptiveBloom".
/// Main thread only.
class QySgBloomFilter : public QySgNode, public QyAfterDrawObject {
 public:
  /// An object with the identity of its class's descriptor.
  QySgBloomFilter();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgBloomFilter);

  /// Makes the mask material; 1.
  int PostCreate() override;
  /// Lets the material go, then the node's release.
  void OnRelease() override;
  /// With the switch on: queues the node into bucket 7.
  void Render() override;
  void AfterDraw(const QyDeferredSection& section) override;
  /// The mask pass.
  void RenderDeferred();

  QyNodeBase* GetMaterial() const { return m_pMaterial.Get(); }
  /// Pixel-shader constant 0 (min, max, mul) and 1 (red, green, blue and
  /// overall multipliers) of the mask pass.
  QyVector4 m_ShaderValues{0.0f, 1.0f, 1.0f, 0.0f};
  QyVector4 m_ShaderIncomingRGBMultipliers{1.0f, 1.0f, 1.0f, 1.0f};

 private:
  QyNodePtr m_pMaterial;
};
