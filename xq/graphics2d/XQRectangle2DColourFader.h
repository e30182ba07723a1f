#pragma once
// Fades the colour of screen rectangles.

#include "xq/graphics2d/XQColour.h"
#include "xq/graphics2d/XQRectangle2DTimedEffector.h"

/// Moves its rectangles' colour from a start colour to an end colour over
/// the target time, each channel at a steady rate. Both colours are opaque
/// black when made; setting either stops the fader at its end colour.
/// Main thread only.
class XQRectangle2DColourFader : public XQRectangle2DTimedEffector {
 public:
  XQRectangle2DColourFader();

  /// Stores the colour, then stops at the end colour (`Reset`).
  void SetStartColour(const XQColour& colour);
  void SetEndColour(const XQColour& colour);
  const XQColour& GetStartColour() const { return m_start; }
  const XQColour& GetEndColour() const { return m_end; }
  /// The current colour, each channel rounded half up to a byte.
  XQColour GetCurrentColour() const;

 protected:
  /// With a target time above 0 the rate per second is (end − start) /
  /// target time and the colour starts at the start colour; otherwise the
  /// colour is the end colour at once.
  void OnStart() override;
  void Finish() override;
  void Advance(float seconds) override;
  void ApplyTo(XQRectangle2D& rectangle) override;

 private:
  XQColour m_start = XQCOLOUR_OPAQUE_BLACK;
  XQColour m_end = XQCOLOUR_OPAQUE_BLACK;
  float m_current[4] = {};
  float m_rate[4] = {};
};
