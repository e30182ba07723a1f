#pragma once
// The renderer's debug drawing: lines, boxes and axes drawn over the scene.

#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyRGBA.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"

/// Primitive kinds of the debug drawing.
enum : std::uint32_t {
  /// Pairs of vertices, one line each.
  QY_PRIMITIVE_LINELIST = 1,
};

/// Render layer of debug drawing.
inline constexpr std::uint32_t QY_DEBUG_RENDER_LAYER = 10;

/// The debug manager: other code asks it to draw simple shapes, which it
/// queues with the primitive manager for the frame.
///
/// One static object, made by the engine's bootstrap; the first one made is
/// the one `Find` answers. Its Init names it "QyDebugManager".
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

 private:
  static QyDebugManager* ms_pInstance;
};
