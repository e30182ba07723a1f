#pragma once
// The renderer's debug drawing: lines, boxes and axes drawn over the scene.

#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyRGBA.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"

class QySgCameraNode;

/// Primitive kinds of the debug drawing.
enum : std::uint32_t {
  /// Pairs of vertices, one line each.
  QY_PRIMITIVE_LINELIST = 1,
  /// Triples of vertices, one triangle each.
  QY_PRIMITIVE_TRIANGLELIST = 2,
};

/// Render layer of debug drawing.
inline constexpr std::uint32_t QY_DEBUG_RENDER_LAYER = 10;

/// The debug manager: other code asks it to draw simple shapes, which it
/// queues with the primitive manager for the frame.
///
/// One static object, made by the engine's bootstrap; the last one made is
/// the one `Find` answers (a test may put a recording manager in its place).
/// Its Init names it "QyDebugManager".
///
/// Until the renderer draws, the shapes are accepted and dropped (a test
/// derives a recording manager). Main thread only.
class QyDebugManager : public QyManagerBase {
 public:
  QyDebugManager();
  ~QyDebugManager() override;

  /// The debug manager, or null.
  static QyDebugManager* Find() { return ms_pInstance; }

  /// Names the manager; 1.
  int Init() override;

  /// Draws `vertexCount` positions as `primitiveCount` primitives of `kind`
  /// in one colour, indexed 0, 1, 2, ... (`indexCount` indices), in `layer`.
  /// The material handle's reference is released when done; a null handle
  /// draws with the default material.
  virtual void DrawPrimitivesFlat(QyNodePtr material, std::uint32_t kind, const QyVector3* positions,
                                  QyRGBA colour, std::uint32_t indexCount, std::uint32_t vertexCount,
                                  std::uint32_t primitiveCount, std::uint32_t layer);

  /// Draws a solid box centred at the matrix's origin with the given extents,
  /// in a temporary material whose render-state word takes the four state
  /// values.
  virtual void DrawSolidBox(const QyMatrix44& matrix, float sizeX, float sizeY, float sizeZ,
                            std::uint32_t state0, std::uint32_t state1, std::uint32_t state2,
                            std::uint32_t state3, QyRGBA colour);

  /// Draws the three axes of a matrix with the given length; `screenSize`
  /// non-zero measures the length in screen units.
  virtual void DrawAxes(const QyMatrix44& matrix, float size, std::uint32_t screenSize, QyRGBA colour);

  /// Draws a line from `from` to `to` in one colour.
  virtual void DrawLine(const QyVector3& from, const QyVector3& to, QyRGBA colour);
  /// Draws a sphere of `radius` at the matrix's origin: three circles about
  /// its axes and an outline facing the camera, each of `segments` lines.
  virtual void DrawSphereGizmo(const QyMatrix44& world, float radius, std::uint32_t segments);
  /// Draws the model of a camera placed by `matrix`: its body in `colour`,
  /// its lens in `lensColour`.
  virtual void DrawCameraModel(const QyMatrix44& matrix, const QySgCameraNode* camera, QyRGBA colour,
                               QyRGBA lensColour);

  /// Draws one axis (0 x, 1 y, 2 z) of a matrix as an arrow of the given
  /// length; `screenSize` non-zero measures the length in screen units.
  virtual void DrawAxisArrow(const QyMatrix44& matrix, QyRGBA colour, float size, std::uint32_t axis,
                             std::uint32_t screenSize);

  /// Draws `vertexCount` positions with a colour each as primitives of
  /// `kind`, indexed 0, 1, 2, ... (`indexCount` indices), in `layer`, with the
  /// material (the default material for a null handle).
  virtual void DrawPrimitives(QyNodePtr material, const QyVector3* positions, const QyRGBA* colours,
                              std::uint32_t vertexCount, std::uint32_t indexCount, std::uint32_t kind,
                              std::uint32_t layer);

  /// Fills the current window with one colour (packed ARGB) in `layer`.
  virtual void DrawScreenFill(std::uint32_t colour, std::uint32_t layer);
  /// Fills a rectangle of the virtual screen, shaded from `colourTop` to
  /// `colourBottom` (packed ARGB), in `layer`.
  virtual void DrawRect2D(float x, float y, float width, float height, std::uint32_t colourTop,
                          std::uint32_t colourBottom, std::uint32_t layer);
  /// Draws a textured quad of the virtual screen with its top-left corner at
  /// (x, y) in `material`, tinted by `colour` (packed ARGB).
  virtual void DrawScreenQuad(QyNodePtr material, float x, float y, float width, float height,
                              std::uint32_t colour);

  // --- Range spheres ------------------------------------------------------------------

  /// Draws the range of a light at `centre`: circles of `segments` lines
  /// about the three axes at `innerRadius` in `colour` and at `outerRadius`
  /// in `outerColour`; with `filled`, the discs between the two circles as
  /// translucent triangles too.
  virtual void DrawRangeSphere(const QyVector3& centre, float innerRadius, float outerRadius, QyRGBA colour,
                               QyRGBA outerColour, std::uint32_t segments, bool filled);

  /// The world matrix of debug drawing and the flag that marks it as set;
  /// while it is clear, drawing is in world space as given.
  const QyMatrix44& GetWorldMatrix() const { return m_mWorld; }
  bool IsWorldMatrixSet() const { return m_bWorldMatrixSet; }
  void SetWorldMatrix(const QyMatrix44& matrix) {
    m_mWorld = matrix;
    m_bWorldMatrixSet = true;
  }
  void ClearWorldMatrixSet() { m_bWorldMatrixSet = false; }

 private:
  static QyDebugManager* ms_pInstance;
  QyMatrix44 m_mWorld;
  bool m_bWorldMatrixSet = false;
};
