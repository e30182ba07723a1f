#pragma once
// The framework's screen-space objects.

#include <cstdint>

#include "xq/graphics2d/XQColour.h"
#include "xq/maths/XQVector2.h"
#include "xq/maths/XQVector3.h"

class XQRenderer;
class XQTexture;

/// A screen-space object: a position in pixels (z the depth in [0, 1]), a
/// scale, a visibility flag and an optional texture (not owned). It keeps
/// two dirty flags, both set when made: the scale and the position. Only
/// `SetScale` from a pair checks for a change; every other scale operation
/// marks the scale dirty. Every position setter marks the position dirty
/// only when the value changes; `Move` always does. Main thread only.
class XQObject2D {
 public:
  XQObject2D() = default;
  virtual ~XQObject2D() = default;
  XQObject2D(const XQObject2D&) = delete;
  XQObject2D& operator=(const XQObject2D&) = delete;

  /// Takes `other`'s texture, flags, position, scale and visibility.
  virtual void CopyFrom(const XQObject2D& other);

  virtual const XQVector2& GetScale() const { return m_scale; }
  virtual void SetScale(const XQVector2& scale);
  virtual void SetScale(float x, float y);
  virtual void SetScaleX(float x);
  virtual void SetScaleY(float y);
  virtual void MultiplyScale(const XQVector2& factor);
  virtual void MultiplyScale(float x, float y);
  virtual void MultiplyScaleX(float x);
  virtual void MultiplyScaleY(float y);

  virtual const XQVector3& GetPosition() const { return m_position; }
  virtual float GetX() const { return m_position.x; }
  virtual float GetY() const { return m_position.y; }
  virtual float GetZ() const { return m_position.z; }
  /// Sets x, y and z.
  virtual void SetPosition(const XQVector3& position);
  /// Sets x and y.
  virtual void SetPosition(float x, float y);
  virtual void SetX(float x);
  virtual void SetY(float y);
  virtual void SetZ(float z);
  virtual void Move(const XQVector3& by);
  virtual void Move(float x, float y);

  virtual void SetColour(const XQColour& colour) = 0;
  virtual void SetAlpha(std::uint8_t alpha) = 0;
  /// The object's extent in pixels along x and y.
  virtual float GetExtentX() const = 0;
  virtual float GetExtentY() const = 0;

  virtual void SetTexture(XQTexture* texture) { m_texture = texture; }
  virtual void SetTexture(XQTexture& texture) { m_texture = &texture; }
  /// Called before drawing with the renderer that will draw; nothing here.
  virtual void Prepare(XQRenderer* /*renderer*/) {}
  /// Draws the object for `toRenderer`; nothing here.
  virtual void Render(XQRenderer* /*toRenderer*/) {}
  /// Draws the object; nothing here.
  virtual void Draw() {}
  /// Whether the position or the scale changed since the last `ClearDirty`.
  virtual bool IsDirty() const { return m_scaleDirty || m_positionDirty; }
  virtual void ClearDirty();

  XQTexture* GetTexture() const { return m_texture; }
  bool IsVisible() const { return m_visible != 0; }
  void SetVisible(bool visible) { m_visible = visible ? 1 : 0; }

 private:
  void SetPositionPart(float& part, float value);

  XQTexture* m_texture = nullptr;
  std::int32_t m_scaleDirty = 1;
  std::int32_t m_positionDirty = 1;
  XQVector3 m_position{0.0f, 0.0f, 0.0f};
  XQVector2 m_scale{1.0f, 1.0f};
  // 0 keeps the object from being drawn.
  std::int32_t m_visible = 1;
};
