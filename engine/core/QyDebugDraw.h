#pragma once
// The debug drawing that nodes and shapes draw their figures through.

#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyRGBA.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"

class QyNodeBase;
class QySgCameraNode;

/// Primitive types of the debug drawing (the primitive manager's run types).
enum : std::uint32_t {
  QY_PRIMITIVE_LINELIST = 1,
  QY_PRIMITIVE_TRIANGLELIST = 3,
};

/// Render layer of debug lines and 2D rectangles.
inline constexpr std::uint32_t QY_DEBUG_RENDER_LAYER = 10;
/// Render layer of 3D debug shapes drawn with the depth test.
inline constexpr std::uint32_t QY_DEBUG_SHAPE_LAYER = 3;

/// The axis colours (packed ARGB): x red, y green, z blue at half intensity.
inline constexpr std::uint32_t QY_DEBUG_AXIS_COLOURS[3] = {0x7F7F0000u, 0x7F007F00u, 0x7F00007Fu};
/// Colour of the camera-facing circle of the sphere gizmos.
inline constexpr std::uint32_t QY_DEBUG_FACING_COLOUR = 0x80808000u;

/// The debug drawing as the engine's lower folders see it: the shapes that
/// transforms, cameras, lights, sounds and collision shapes draw in their
/// debug views. The renderer's debug manager is the one implementation; the
/// last one made is the one `Find` answers, until it goes. Each operation is
/// the debug manager's of the same name. Main thread only.
class QyDebugDraw {
 public:
  QyDebugDraw(const QyDebugDraw&) = delete;
  QyDebugDraw& operator=(const QyDebugDraw&) = delete;
  QyDebugDraw(QyDebugDraw&&) = delete;
  QyDebugDraw& operator=(QyDebugDraw&&) = delete;

  /// The debug drawing made last and not yet gone, or null.
  static QyDebugDraw* Find();

  /// The world matrix that the following shapes are drawn under.
  virtual void SetWorldMatrix(const QyMatrix44& matrix) = 0;
  /// Draws in world space as given from here on.
  virtual void ClearWorldMatrixSet() = 0;

  virtual void DrawPrimitivesFlat(QyNodePtr material, std::uint32_t kind, const QyVector3* positions,
                                  QyRGBA colour, std::uint32_t indexCount, std::uint32_t vertexCount,
                                  std::uint32_t primitiveCount, std::uint32_t layer) = 0;
  virtual void DrawPrimitives(QyNodePtr material, const QyVector3* positions, const QyRGBA* colours,
                              std::uint32_t vertexCount, std::uint32_t indexCount, std::uint32_t kind,
                              std::uint32_t layer) = 0;
  virtual void DrawLines(const QyVector3* positions, const std::uint32_t* colours, std::uint32_t count,
                         QyNodeBase* material = nullptr) = 0;
  virtual void DrawLine(const QyVector3& from, const QyVector3& to, QyRGBA colour,
                        QyNodeBase* material = nullptr) = 0;
  virtual void DrawMeridianSphere(std::uint32_t colour, const QyVector3& centre, float radius,
                                  std::int32_t count, std::int32_t segments) = 0;
  virtual void DrawSphereGizmo(const QyMatrix44& world, float radius, std::uint32_t segments) = 0;
  virtual void DrawSolidBox(const QyMatrix44& matrix, float sizeX, float sizeY, float sizeZ,
                            std::uint32_t fillMode, std::uint32_t blendFunc, std::uint32_t depthFunc,
                            std::uint32_t depthWrite, QyRGBA colour) = 0;
  virtual void DrawAxes(const QyMatrix44& matrix, float size, std::uint32_t screenSize, QyRGBA colour) = 0;
  virtual void DrawAxisArrow(const QyMatrix44& matrix, QyRGBA colour, float size, std::uint32_t axis,
                             std::uint32_t screenSize) = 0;
  virtual void DrawCameraModel(const QyMatrix44& matrix, const QySgCameraNode* camera, QyRGBA colour,
                               QyRGBA lensColour, float size = 1.0f, std::uint32_t screenSize = 0) = 0;
  virtual void DrawRangeSphere(std::uint32_t fill, std::uint32_t innerFill, const QyVector3& centre,
                               float radius, float innerScale, bool innerFlag, std::int32_t segments) = 0;

 protected:
  /// Becomes the one `Find` answers.
  QyDebugDraw();
  /// `Find` answers null once the one it answers goes.
  virtual ~QyDebugDraw();
};
