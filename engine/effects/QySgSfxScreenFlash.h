#pragma once
// The screen flash.

#include <cstdint>

#include "engine/common/QyfRGBA.h"
#include "engine/core/QySgNode.h"

/// When triggered, fills the whole screen (render layer 7) with its
/// definition's colour, fading out or swelling and fading over "FlashLength"
/// seconds of node time. Main thread only.
class QySgSfxScreenFlash : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgSfxScreenFlash();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgSfxScreenFlash);

  /// The base reset, then idle: elapsed 0, colour white, alpha 0.
  int Reset() override;
  /// Advances the flash by the node's local delta.
  void Update() override;
  /// Fills the screen with the current colour unless the alpha is 0.
  void Render() override;
  /// Restarts the flash at the definition's colour and alpha, and sets
  /// Enabled, ActiveRender and ActiveUpdate; 1.
  int Trigger() override;

  /// The fill colour (0xAARRGGBB): each component x 128, saturated.
  std::uint32_t FillColour() const;

  /// The current colour, its alpha the current alpha (what a saved game
  /// keeps), and the elapsed time.
  const QyfRGBA& GetCurrentColour() const { return m_CurrentColour; }
  void SetCurrentColour(const QyfRGBA& colour) { m_CurrentColour = colour; }
  float GetAge() const { return m_fElapsed; }
  void SetAge(float seconds) { m_fElapsed = seconds; }

 private:
  float m_fElapsed = 0.0f;
  QyfRGBA m_CurrentColour{1.0f, 1.0f, 1.0f, 0.0f};
};
