#pragma once
// A picture whose alpha pulses between two limits.

#include <cstdint>

#include "gui/ControlDef.h"
#include "gui/Image.h"

/// The front end's pulsing highlight: an image whose alpha falls from 255 at
/// "alphaPerSec" per second to "minAlpha", rises to "maxAlpha", and so on
/// (inputs read from the definition or linked; defaults 0, 255 and 255). The
/// drawn alpha is that alpha over 255 times the control colour's alpha.
/// Main thread only.
class ZORVideoHighlight : public Gui::Image {
 public:
  explicit ZORVideoHighlight(const Gui::ControlDef& definition);
  ~ZORVideoHighlight() override;
  /// The image's Init, then the three inputs.
  void Init(const Gui::ControlDef& definition) override;
  /// The image's update, then one step of the pulse and the image colour.
  void Update(float seconds) override;

  float GetCurrentAlpha() const { return m_alpha; }
  bool IsFalling() const { return m_bFalling; }

 private:
  Gui::ValueIn<std::int32_t>* m_pMinAlpha = nullptr;
  Gui::ValueIn<std::int32_t>* m_pMaxAlpha = nullptr;
  Gui::ValueIn<std::int32_t>* m_pAlphaPerSec = nullptr;
  float m_alpha = 255.0f;
  bool m_bFalling = true;
};
