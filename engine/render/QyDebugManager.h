#pragma once
// The renderer's debug drawing: lines, shapes, gizmos and screen rectangles
// turned into per-frame geometry of the primitive manager.

#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyRGBA.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyDebugDraw.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"
#include "engine/render/QyPrimManager.h"

class QySgCameraNode;

static_assert(static_cast<std::uint32_t>(QY_PRIMITIVE_LINELIST) ==
                      static_cast<std::uint32_t>(QY_PRIM_LINELIST) &&
                  static_cast<std::uint32_t>(QY_PRIMITIVE_TRIANGLELIST) ==
                      static_cast<std::uint32_t>(QY_PRIM_TRIANGLELIST),
              "the debug drawing's primitive types are the primitive manager's run types");

/// The debug manager ("QyDebugManager"): the engine's immediate-mode drawing
/// for editor gizmos, debug views and simple 2D overlays. Every operation
/// turns its shape into vertices and indices of the primitive manager and
/// then forgets the primitive manager's current batch, as does every change
/// of the world matrix, so each operation starts a batch of its own under the
/// world matrix of its time. Without a primitive manager the shapes are
/// accepted and dropped.
///
/// Circles take at most 31 segments (their point buffer holds 32 points),
/// cylinders at most 64; zero or negative counts draw nothing.
///
/// One static object, made by the engine's bootstrap; the last one made is
/// the one `Find` answers (a test may put a recording manager in its place).
/// Main thread only.
class QyDebugManager : public QyManagerBase, public QyDebugDraw {
 public:
  /// Points of a circle's buffer; a circle takes one segment fewer.
  static constexpr std::uint32_t CIRCLE_POINTS = 32;
  static constexpr std::uint32_t MAX_CYLINDER_SEGMENTS = 64;

  /// One indexed draw of `DrawIndexedWithState` and `DrawIndexedTextured`:
  /// the material whose state (and, textured, first stage) the temporary
  /// material takes, the type, the vertices (texture coordinates two floats
  /// per vertex, textured only), indices counted from the first vertex, the
  /// counts and the layer.
  struct IndexedDraw {
    QyNodeBase* material = nullptr;
    std::uint32_t type = QY_PRIM_TRIANGLELIST;
    const QyVector3* positions = nullptr;
    const std::uint32_t* colours = nullptr;
    const float* texCoords = nullptr;
    const std::uint16_t* indices = nullptr;
    std::uint32_t indexCount = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t primitiveCount = 0;
    std::uint32_t layer = QY_DEBUG_SHAPE_LAYER;
  };

  QyDebugManager();
  ~QyDebugManager() override;

  /// The debug manager, or null.
  static QyDebugManager* Find() { return ms_pInstance; }

  /// Names the manager; 1.
  int Init() override;
  /// Fetches "Qy_Material_Debug_2D" and "Qy_Material_Debug_3D"; 1.
  int PostInit() override;
  /// Lets the two materials go, then the manager's pre-shutdown.
  void PreShutdown() override;

  // --- World matrix ------------------------------------------------------------------------

  /// The world matrix of debug drawing and the flag that marks it as set;
  /// while the flag is clear, drawing is in world space as given. Setting or
  /// resetting forgets the current batch.
  const QyMatrix44& GetWorldMatrix() const { return m_mWorld; }
  bool IsWorldMatrixSet() const { return m_bWorldMatrixSet; }
  void SetWorldMatrix(const QyMatrix44& matrix) override;
  /// The identity, the flag cleared.
  void ResetWorldMatrix();
  void ClearWorldMatrixSet() override { m_bWorldMatrixSet = false; }

  // --- Primitives ---------------------------------------------------------------------------

  /// Draws `vertexCount` positions as `primitiveCount` primitives of `kind`
  /// in one colour with texture coordinates (0.5, 0.5), indexed 0, 1, 2, ...
  /// (`indexCount` indices), in `layer`. The handle's reference is let go
  /// when done; a null handle draws with the 3D debug material.
  void DrawPrimitivesFlat(QyNodePtr material, std::uint32_t kind, const QyVector3* positions, QyRGBA colour,
                          std::uint32_t indexCount, std::uint32_t vertexCount, std::uint32_t primitiveCount,
                          std::uint32_t layer) override;
  /// Draws `vertexCount` positions with a colour each as primitives of
  /// `kind`, indexed 0, 1, 2, ... (`indexCount` indices), in `layer`, with the
  /// material (the 3D debug material for a null handle).
  void DrawPrimitives(QyNodePtr material, const QyVector3* positions, const QyRGBA* colours,
                      std::uint32_t vertexCount, std::uint32_t indexCount, std::uint32_t kind,
                      std::uint32_t layer) override;
  /// A temporary material with the plain material's state word; coloured.
  void DrawIndexedColoured(std::uint32_t type, const QyVector3* positions, const std::uint32_t* colours,
                           const std::uint16_t* indices, std::uint32_t indexCount, std::uint32_t vertexCount,
                           std::uint32_t primitiveCount, std::uint32_t layer);
  /// A temporary material with the state word of the draw's material;
  /// coloured.
  void DrawIndexedWithState(const IndexedDraw& draw);
  /// A temporary material with the state word and first texture stage of the
  /// draw's material (none without stages) and shader key word 0; textured.
  void DrawIndexedTextured(const IndexedDraw& draw);

  // --- Lines --------------------------------------------------------------------------------

  /// A line list of `count` vertices (`count` / 2 lines) in layer 10 with
  /// the material or the 3D debug material.
  void DrawLines(const QyVector3* positions, const std::uint32_t* colours, std::uint32_t count,
                 QyNodeBase* material = nullptr) override;
  /// Draws a line from `from` to `to` in one colour, as `DrawLines` does
  /// (with the material or the 3D debug material).
  void DrawLine(const QyVector3& from, const QyVector3& to, QyRGBA colour,
                QyNodeBase* material = nullptr) override;
  /// A strip through `count` points in two passes, layer 3: first faintly
  /// (alpha 16) without depth test or writes, then in the full colour with
  /// them.
  void DrawLineStrip(std::uint32_t colour, const QyVector3* points, std::uint32_t count);
  /// Three lines of twice `halfLength` along x, y and z through `point`.
  void DrawCross(std::uint32_t colour, const QyVector3& point, float halfLength);

  // --- Circles, discs and spheres -----------------------------------------------------------

  /// A circle of `segments` lines (at most 31) about the named axis (0 x,
  /// 1 y, 2 z), plus the line through the centre along that axis.
  void DrawCircle(std::uint32_t axis, std::uint32_t colour, const QyVector3& centre, float radius,
                  std::int32_t segments);
  void DrawCircleX(std::uint32_t colour, const QyVector3& centre, float radius, std::int32_t segments) {
    DrawCircle(0, colour, centre, radius, segments);
  }
  void DrawCircleY(std::uint32_t colour, const QyVector3& centre, float radius, std::int32_t segments) {
    DrawCircle(1, colour, centre, radius, segments);
  }
  void DrawCircleZ(std::uint32_t colour, const QyVector3& centre, float radius, std::int32_t segments) {
    DrawCircle(2, colour, centre, radius, segments);
  }
  /// A disc about the named axis: its outline (below 32 segments) in
  /// `outline`, then, unless both fill colours are fully transparent, a fan
  /// of lines from the circle of radius × `innerScale` (in `innerFill`) to
  /// the centre or, with `innerFlag`, to the circle of the radius (in
  /// `fill`).
  void DrawDisc(std::uint32_t axis, std::uint32_t outline, std::uint32_t fill, std::uint32_t innerFill,
                const QyVector3& centre, float radius, float innerScale, bool innerFlag,
                std::int32_t segments);
  void DrawDiscX(std::uint32_t outline, std::uint32_t fill, std::uint32_t innerFill, const QyVector3& centre,
                 float radius, float innerScale, bool innerFlag, std::int32_t segments) {
    DrawDisc(0, outline, fill, innerFill, centre, radius, innerScale, innerFlag, segments);
  }
  void DrawDiscY(std::uint32_t outline, std::uint32_t fill, std::uint32_t innerFill, const QyVector3& centre,
                 float radius, float innerScale, bool innerFlag, std::int32_t segments) {
    DrawDisc(1, outline, fill, innerFill, centre, radius, innerScale, innerFlag, segments);
  }
  void DrawDiscZ(std::uint32_t outline, std::uint32_t fill, std::uint32_t innerFill, const QyVector3& centre,
                 float radius, float innerScale, bool innerFlag, std::int32_t segments) {
    DrawDisc(2, outline, fill, innerFill, centre, radius, innerScale, innerFlag, segments);
  }
  /// The three circles in one colour.
  void DrawWireSphere(std::uint32_t colour, const QyVector3& centre, float radius, std::int32_t segments);
  /// The three circles in the axis colours.
  void DrawWireSphereAxisColours(const QyVector3& centre, float radius, std::int32_t segments);
  /// Disc outlines about z under world matrices turned about y by 0, π /
  /// count, 2π / count, ... while below 2π, placed at the centre; nothing for
  /// a count of 0 or less. The world matrix is the identity afterwards.
  void DrawMeridianSphere(std::uint32_t colour, const QyVector3& centre, float radius, std::int32_t count,
                          std::int32_t segments) override;
  /// Under `world`: the three circles in the axis colours about the origin,
  /// then a circle of the radius facing the active camera in 0x80808000.
  /// The world matrix is the identity afterwards.
  void DrawSphereGizmo(const QyMatrix44& world, float radius, std::uint32_t segments) override;

  // --- Solid shapes and gizmos -----------------------------------------------------------------

  /// A solid box centred at the matrix's origin with the given extents, in
  /// a temporary material whose state word 0x841C61 takes `FillMode`,
  /// `BlendFunc`, `DepthFunc` and `DepthWrite` and has `AlphaTest` and
  /// `AlphaBlend` on; layer 3. The world matrix is the identity afterwards.
  void DrawSolidBox(const QyMatrix44& matrix, float sizeX, float sizeY, float sizeZ, std::uint32_t fillMode,
                    std::uint32_t blendFunc, std::uint32_t depthFunc, std::uint32_t depthWrite,
                    QyRGBA colour) override;
  /// The three axes of a matrix as arrows (the axis colours for a colour of
  /// 0); `screenSize` non-zero scales the length to keep its size on screen.
  void DrawAxes(const QyMatrix44& matrix, float size, std::uint32_t screenSize, QyRGBA colour) override;
  /// One axis (0 x, 1 y, 2 z) of a matrix as an arrow of the given length: a
  /// shaft and a square pyramid head from 1 to 1.3 lengths, drawn faintly
  /// through what hides it and then solid.
  void DrawAxisArrow(const QyMatrix44& matrix, QyRGBA colour, float size, std::uint32_t axis,
                     std::uint32_t screenSize) override;
  /// A solid elliptic cylinder with end caps along one axis of the matrix,
  /// drawn with the state word of `material` (the plain material's for
  /// none); at most 64 segments, none for 0 or less.
  void DrawCylinder(QyNodeBase* material, const QyMatrix44& matrix, std::uint32_t colour, float offset,
                    float radiusU, float radiusW, float length, std::int32_t segments, std::uint32_t axis,
                    std::uint32_t screenSize);
  /// One face of a box perpendicular to one axis of the matrix, turned away
  /// from the box centre.
  void DrawBoxFace(QyNodeBase* material, const QyMatrix44& matrix, std::uint32_t colour, float offset,
                   float halfExtent1, float halfExtent2, std::uint32_t axis, std::uint32_t screenSize);
  /// The model of a camera placed by `matrix`: a box body and film reels in
  /// `colour` and `lensColour`, and a lens as long as the camera's near plane
  /// times `size`.
  void DrawCameraModel(const QyMatrix44& matrix, const QySgCameraNode* camera, QyRGBA colour,
                       QyRGBA lensColour, float size = 1.0f, std::uint32_t screenSize = 0) override;

  // --- Quads and screen rectangles ----------------------------------------------------------

  /// A textured quad at `position` reaching +x and +y by `size`, layer 3,
  /// after clearing `AlphaBlend` and `AlphaTest` in the material.
  void DrawSprite(QyNodeBase* material, const QyVector3& position, float size, std::uint32_t colour);
  /// As `DrawSprite` with a width and a height, the material unchanged.
  void DrawQuad3D(QyNodeBase* material, const QyVector3& position, float width, float height,
                  std::uint32_t colour);
  /// Fills the screen (the virtual screen's size) with one colour (packed
  /// ARGB) in `layer`.
  virtual void DrawScreenFill(std::uint32_t colour, std::uint32_t layer);
  /// A triangle strip over the rectangle in the 2D debug material: the left
  /// colour at its left corners, the right colour at its right ones.
  virtual void DrawRect2D(float x, float y, float width, float height, std::uint32_t colourLeft,
                          std::uint32_t colourRight, std::uint32_t layer);
  /// A textured quad of the virtual screen with its top-left corner at
  /// (x, y) in `material`, tinted by `colour` (packed ARGB), layer 10.
  virtual void DrawScreenQuad(QyNodePtr material, float x, float y, float width, float height,
                              std::uint32_t colour);

  QyNodeBase* GetMaterial2D() const { return m_pMaterial2D.Get(); }
  QyNodeBase* GetMaterial3D() const { return m_pMaterial3D.Get(); }

  // --- Range spheres ------------------------------------------------------------------

  /// The range of a light at `centre`: the discs about x, y and z
  /// (`DrawDiscX`, `DrawDiscY`, `DrawDiscZ`) outlined in the axis colours,
  /// then a disc facing the active camera outlined in 0x80808000 (none
  /// without an active camera), all of `radius` with the given fills, inner
  /// scale and inner flag. The facing disc is drawn under a world matrix;
  /// the world matrix is the identity afterwards.
  void DrawRangeSphere(std::uint32_t fill, std::uint32_t innerFill, const QyVector3& centre, float radius,
                       float innerScale, bool innerFlag, std::int32_t segments) override;

 private:
  // One request of the primitive manager, written and committed; then the
  // current batch is forgotten. Texture coordinates: `texCoords` (two floats
  // a vertex), or (0.5, 0.5) for a textured request without them.
  struct Geometry {
    QyNodeBase* material = nullptr;
    std::uint32_t type = QY_PRIM_TRIANGLELIST;
    const QyVector3* positions = nullptr;
    const std::uint32_t* colours = nullptr;
    std::uint32_t colour = 0;
    const float* texCoords = nullptr;
    const std::uint16_t* indices = nullptr;
    std::uint32_t indexCount = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t primitiveCount = 0;
    std::uint32_t layer = QY_DEBUG_SHAPE_LAYER;
    bool textured = false;
  };
  void Submit(const Geometry& geometry);
  void FillCircle(std::uint32_t axis, const QyVector3& centre, float radius, std::uint32_t segments,
                  QyVector3* points) const;
  void DrawCameraPass(const QyMatrix44& matrix, float nearZ, QyNodeBase* material,
                      const std::uint32_t body[6], std::uint32_t lensColour, float z);

  static QyDebugManager* ms_pInstance;
  QyNodePtr m_pMaterial2D;
  QyNodePtr m_pMaterial3D;
  QyMatrix44 m_mWorld;
  bool m_bWorldMatrixSet = false;
};
