/*
 * Keeps the running colour as four floats, so that small steps aren't lost to rounding, and makes
 * bytes of them only when the colour is read. `OnStart` derives the rates, `Advance` adds them up
 * and `Finish` sets the end colour exactly.
 */
#include "xq/graphics2d/XQRectangle2DColourFader.h"

#include <algorithm>
#include <cmath>

#include "xq/graphics2d/XQRectangle2D.h"

namespace {

void ChannelsOf(const XQColour& colour, float out[4]) {
  out[0] = colour.r;
  out[1] = colour.g;
  out[2] = colour.b;
  out[3] = colour.a;
}

std::uint8_t RoundedByte(float value) {
  // Clamped before the cast, since converting a float outside the byte's range is undefined.
  return static_cast<std::uint8_t>(std::clamp(std::floor(value + 0.5f), 0.0f, 255.0f));
}

}  // namespace

XQRectangle2DColourFader::XQRectangle2DColourFader() {
  XQRectangle2DColourFader::Finish();
}

void XQRectangle2DColourFader::SetStartColour(const XQColour& colour) {
  m_start = colour;
  Reset();
}

void XQRectangle2DColourFader::SetEndColour(const XQColour& colour) {
  // Stored before `Reset`, so that the fader stops at the new colour.
  m_end = colour;
  Reset();
}

XQColour XQRectangle2DColourFader::GetCurrentColour() const {
  return XQColour(RoundedByte(m_current[0]), RoundedByte(m_current[1]), RoundedByte(m_current[2]),
                  RoundedByte(m_current[3]));
}

void XQRectangle2DColourFader::OnStart() {
  // Keeps a zero target out of the division below; NaN ends here too.
  if (!(GetTargetTime() > 0.0f)) {
    Finish();
    return;
  }
  float start[4];
  float end[4];
  ChannelsOf(m_start, start);
  ChannelsOf(m_end, end);
  for (int i = 0; i < 4; ++i) {
    m_rate[i] = (end[i] - start[i]) / GetTargetTime();
    m_current[i] = start[i];
  }
}

void XQRectangle2DColourFader::Finish() {
  ChannelsOf(m_end, m_current);
}

void XQRectangle2DColourFader::Advance(float seconds) {
  // Doesn't stop at the end colour; landing on it is left to `Finish`.
  for (int i = 0; i < 4; ++i) m_current[i] += m_rate[i] * seconds;
}

void XQRectangle2DColourFader::ApplyTo(XQRectangle2D& rectangle) {
  rectangle.SetColour(GetCurrentColour());
}
