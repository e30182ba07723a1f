#pragma once
// A timed effect on a list of screen rectangles.

#include <vector>

#include "xq/graphics2d/XQTimedEffect.h"

class XQRectangle2D;

/// A timed effect whose `Apply` applies it to each of its rectangles (not
/// owned) in the order they were added. Main thread only.
class XQRectangle2DTimedEffector : public XQTimedEffect {
 public:
  void AddRectangle(XQRectangle2D* rectangle) { m_rectangles.push_back(rectangle); }
  const std::vector<XQRectangle2D*>& GetRectangles() const { return m_rectangles; }

 protected:
  void Apply() override {
    for (XQRectangle2D* rectangle : m_rectangles) ApplyTo(*rectangle);
  }
  /// Applies the effect's state to one rectangle.
  virtual void ApplyTo(XQRectangle2D& rectangle) = 0;

 private:
  std::vector<XQRectangle2D*> m_rectangles;
};
