#pragma once
// The runtime screen flash node.

#include "engine/common/QyfRGBA.h"
#include "engine/core/QySgNode.h"

/// The runtime screen flash node.
class QySgSfxScreenFlash : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgSfxScreenFlash();

  QY_DECLARE_CLASS(QySgSfxScreenFlash);

  /// The flash's current colour and its age (seconds since it was triggered).
  const QyfRGBA& GetCurrentColour() const { return m_CurrentColour; }
  void SetCurrentColour(const QyfRGBA& colour) { m_CurrentColour = colour; }
  float GetAge() const { return m_fAge; }
  void SetAge(float seconds) { m_fAge = seconds; }

 private:
  QyfRGBA m_CurrentColour{0.0f, 0.0f, 0.0f, 0.0f};
  float m_fAge = 0.0f;
};
