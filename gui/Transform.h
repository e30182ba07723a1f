#pragma once
// The small 2D transform of the GUI's quads.

#include <cmath>

#include "engine/common/QyVector3.h"

namespace Gui {

/// Rotates a point by an angle, adds a translation and multiplies by a
/// factor per axis. An angle of 0 does no rotation.
class Transform {
 public:
  Transform() = default;
  virtual ~Transform() = default;

  /// Angle in radians; the translation is read at each `Apply` (not owned).
  void Set(float angle, const QyVector3* translation, float factorX, float factorY) {
    m_angle = angle;
    if (angle != 0.0f) {
      m_cos = std::cos(angle);
      m_sin = std::sin(angle);
    } else {
      m_cos = 1.0f;
      m_sin = 0.0f;
    }
    m_minusSin = -m_sin;
    m_cos2 = m_cos;
    m_pTranslation = translation;
    m_factorX = factorX;
    m_factorY = factorY;
  }

  /// (x, y) rotated, moved and scaled; z is the translation's.
  QyVector3 Apply(float x, float y) const {
    float rx = x;
    float ry = y;
    if (m_angle != 0.0f) {
      rx = x * m_cos + y * m_minusSin;
      ry = x * m_sin + y * m_cos2;
    }
    const QyVector3 t = m_pTranslation ? *m_pTranslation : QyVector3();
    return QyVector3((rx + t.x) * m_factorX, (ry + t.y) * m_factorY, t.z);
  }

  float GetAngle() const { return m_angle; }

 private:
  float m_cos = 1.0f;
  float m_sin = 0.0f;
  float m_minusSin = 0.0f;
  float m_cos2 = 1.0f;
  const QyVector3* m_pTranslation = nullptr;
  float m_factorX = 1.0f;
  float m_factorY = 1.0f;
  float m_angle = 0.0f;
};

}  // namespace Gui
