/*
 * Replaces drawing with bookkeeping: an override builds a small struct from its arguments and
 * appends it to the vector for that kind of call, where a test counts and inspects the entries.
 * Order is kept within a vector but not between vectors, so a test cannot tell from here whether a
 * line came before a box. The vectors are public and keep growing until the test clears them.
 */
#pragma once
// A debug manager that records what it is asked to draw.

#include <cstdint>
#include <vector>

#include "engine/render/QyDebugManager.h"

/// Records every drawing call with its arguments. While it exists it is the
/// debug manager `QyDebugManager::Find` answers.
class RecordingDebugManager : public QyDebugManager {
 public:
  /// One `DrawPrimitivesFlat` call. The material's render-state word is read
  /// at the call (0 without a material).
  struct Primitives {
    bool hasMaterial = false;
    std::uint32_t materialWord = 0;
    std::uint32_t kind = 0;
    // An owned copy of vertexCount points, empty when the caller passed null.
    std::vector<QyVector3> positions;
    QyRGBA colour;
    std::uint32_t indexCount = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t primitiveCount = 0;
    std::uint32_t layer = 0;
  };
  /// One `DrawSolidBox` call.
  struct SolidBox {
    QyMatrix44 matrix;
    float size[3] = {};
    // Holds state0 to state3 of the call, in that order.
    std::uint32_t states[4] = {};
    QyRGBA colour;
  };
  /// One `DrawAxes` call.
  struct Axes {
    QyMatrix44 matrix;
    float size = 0.0f;
    std::uint32_t screenSize = 0;
    QyRGBA colour;
  };

  /// One `DrawAxisArrow` call.
  struct AxisArrow {
    QyMatrix44 matrix;
    QyRGBA colour;
    float size = 0.0f;
    std::uint32_t axis = 0;
    std::uint32_t screenSize = 0;
  };
  /// One `DrawPrimitives` call. The material's render-state word is read
  /// at the call (0 without a material).
  struct ColouredPrimitives {
    std::uint32_t materialWord = 0;
    std::vector<QyVector3> positions;
    // Filled separately from positions: if the caller passes null for one array, that list is
    // empty while the other still has one entry per vertex.
    std::vector<QyRGBA> colours;
    std::uint32_t indexCount = 0;
    std::uint32_t kind = 0;
    std::uint32_t layer = 0;
  };

  /// One `DrawLine` call.
  struct Line {
    QyVector3 from, to;
    QyRGBA colour;
    // A bare pointer that takes no reference: comparing it is fine, but follow it only while the
    // material is known to be alive.
    QyNodeBase* material = nullptr;
  };
  /// One `DrawSphereGizmo` call.
  struct SphereGizmo {
    QyMatrix44 world;
    float radius = 0.0f;
    std::uint32_t segments = 0;
  };
  /// One `DrawCameraModel` call.
  struct CameraModel {
    QyMatrix44 matrix;
    // The caller's pointer as given; the record does not keep the camera alive.
    const QySgCameraNode* camera = nullptr;
    QyRGBA colour, lensColour;
  };

  /// One `DrawScreenFill` call.
  struct Fill {
    std::uint32_t colour = 0;
    std::uint32_t layer = 0;
  };
  /// One `DrawRect2D` call.
  struct Rect {
    // There are no default values here, so a Rect declared without an initialiser has
    // indeterminate members. DrawRect2D fills all seven.
    float x, y, width, height;
    std::uint32_t colourTop, colourBottom, layer;
  };
  /// One `DrawScreenQuad` call, with the texture of the material's stage 0.
  struct Quad {
    // Null when the material is absent or its node is of another type; the record does not own the
    // texture.
    QyNodeBase* texture = nullptr;
    float x, y, width, height;
    std::uint32_t colour;
  };

  void DrawPrimitivesFlat(QyNodePtr material, std::uint32_t kind, const QyVector3* positions, QyRGBA colour,
                          std::uint32_t indexCount, std::uint32_t vertexCount, std::uint32_t primitiveCount,
                          std::uint32_t layer) override;
  void DrawSolidBox(const QyMatrix44& matrix, float sizeX, float sizeY, float sizeZ, std::uint32_t state0,
                    std::uint32_t state1, std::uint32_t state2, std::uint32_t state3, QyRGBA colour) override;
  void DrawAxes(const QyMatrix44& matrix, float size, std::uint32_t screenSize, QyRGBA colour) override;
  void DrawAxisArrow(const QyMatrix44& matrix, QyRGBA colour, float size, std::uint32_t axis,
                     std::uint32_t screenSize) override;
  void DrawPrimitives(QyNodePtr material, const QyVector3* positions, const QyRGBA* colours,
                      std::uint32_t vertexCount, std::uint32_t indexCount, std::uint32_t kind,
                      std::uint32_t layer) override;

  void DrawScreenFill(std::uint32_t colour, std::uint32_t layer) override {
    // The braces fill the struct by position, so the arguments must follow the member order of
    // Fill. Both members have the same type, so swapping them would still compile and mix up the
    // values. The other brace-built records below depend on member order in the same way.
    fills.push_back({colour, layer});
  }
  void DrawRect2D(float x, float y, float width, float height, std::uint32_t colourTop,
                  std::uint32_t colourBottom, std::uint32_t layer) override {
    rects.push_back({x, y, width, height, colourTop, colourBottom, layer});
  }
  void DrawScreenQuad(QyNodePtr material, float x, float y, float width, float height,
                      std::uint32_t colour) override;
  // Default arguments are chosen by the static type of the object, so this null applies to calls
  // made through this class.
  void DrawLine(const QyVector3& from, const QyVector3& to, QyRGBA colour,
                QyNodeBase* material = nullptr) override {
    lines.push_back({from, to, colour, material});
  }
  void DrawSphereGizmo(const QyMatrix44& world, float radius, std::uint32_t segments) override {
    sphereGizmos.push_back({world, radius, segments});
  }
  void DrawCameraModel(const QyMatrix44& matrix, const QySgCameraNode* camera, QyRGBA colour,
                       QyRGBA lensColour, float /*size*/ = 1.0f, std::uint32_t /*screenSize*/ = 0) override {
    // The size and screenSize arguments are dropped, so a test cannot check them through this
    // record.
    cameraModels.push_back({matrix, camera, colour, lensColour});
  }

  /// One `DrawRangeSphere` call.
  struct RangeSphere {
    std::uint32_t fill = 0, innerFill = 0;
    QyVector3 centre;
    float radius = 0.0f, innerScale = 0.0f;
    bool innerFlag = false;
    std::int32_t segments = 0;
  };
  void DrawRangeSphere(std::uint32_t fill, std::uint32_t innerFill, const QyVector3& centre, float radius,
                       float innerScale, bool innerFlag, std::int32_t segments) override {
    // Two fills, then the centre, then radius before innerScale: this order must match
    // RangeSphere, where neighbouring members share a type.
    rangeSpheres.push_back({fill, innerFill, centre, radius, innerScale, innerFlag, segments});
  }
  std::vector<RangeSphere> rangeSpheres;

  // Holds the single-colour DrawPrimitivesFlat calls; those with per-vertex colours go to
  // `coloured` below.
  std::vector<Primitives> primitives;
  std::vector<Fill> fills;
  std::vector<Rect> rects;
  std::vector<Quad> quads;
  std::vector<SolidBox> boxes;
  std::vector<Axes> axes;
  std::vector<AxisArrow> arrows;
  std::vector<ColouredPrimitives> coloured;
  std::vector<Line> lines;
  std::vector<CameraModel> cameraModels;
  std::vector<SphereGizmo> sphereGizmos;
};
