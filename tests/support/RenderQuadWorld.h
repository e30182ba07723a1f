#pragma once
// The whole headless engine with what the render-to-texture nodes need: a
// quad mesh builder (positions, normals, colours, a material whose first
// stage names a render-target texture) and a scene to hang nodes in.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/common/QyBounds.h"
#include "engine/common/QyMatrix44.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"
#include "tests/support/HeadlessEngine.h"

class QyDefEntityNode;
class QySgNode;
class QySgWindowBaseNode;
class QySgWindowNode;

/// What a test quad mesh has. The six positions span -width / 2 .. width / 2
/// on x and -height / 2 .. height / 2 on y at z 0; the normal is the same for
/// every vertex.
struct QuadMeshShape {
  std::uint32_t vertices = 6;
  float width = 2.0f;
  float height = 2.0f;
  bool positions = true;
  bool colours = true;
  bool normals = true;
  bool material = true;
  bool stage = true;
  bool texture = true;
  /// A cube render-target texture in place of a flat one.
  bool cube = false;
  QyVector3 normal{0.0f, 0.0f, -1.0f};
  std::uint16_t resourceFlags = 0;
};

/// One unusable quad of a table of cases.
struct MalformedQuad {
  const char* what;
  QuadMeshShape shape;
};

/// `base` with each of the defects that leave a render-to-texture node
/// inert: five vertices, no position or colour set, no normal set (with
/// `normals`), no material, no first stage, no stage texture.
std::vector<MalformedQuad> MalformedQuads(const QuadMeshShape& base, bool normals);

/// Whether two matrices hold the same bits in every element.
bool SameBits(const QyMatrix44& a, const QyMatrix44& b);
/// Whether two bounds records hold the same bits in their local and world
/// boxes.
bool SameBits(const QyBounds& a, const QyBounds& b);

/// A matrix that only moves by (x, y, z).
QyMatrix44 Translation(float x, float y, float z);

/// The headless engine started (main window, managers, the window manager
/// active, one frame run), the default window current for recording with
/// its camera active, and a scene root in that window. Torn down in
/// reverse.
class RenderQuadWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Gives `definition` a quad mesh made as `shape` says (its resource,
  /// device streams made); the texture made for it, or null.
  QyNodePtr GiveQuad(QyDefEntityNode& definition, const QuadMeshShape& shape);
  /// Marks `texture` as bound for drawing in this frame.
  static void MarkInUse(QyNodeBase* texture);
  /// An instance of `definition` under `parent` (the scene root by default),
  /// its local matrix `local` and its world matrix updated.
  QySgNode* Instance(QyDefEntityNode& definition, const QyMatrix44& local, QySgNode* parent = nullptr);
  /// The packed colours of the mesh's first colour set.
  static std::vector<std::uint32_t> Colours(const QyDefEntityNode& definition);
  /// The windows queued under the default window in this update frame.
  std::vector<QySgWindowBaseNode*> QueuedWindows();
  /// Runs one engine frame and makes the default window current again.
  void Frame();

  HeadlessEngine engine;
  QySgWindowBaseNode* window = nullptr;
  QyNodePtr scene;
  std::vector<QyNodePtr> keep;
};
