/*
 * Builds quad meshes and scene instances on a running headless engine, so tests can drive nodes
 * that render to textures. SetUp opens the window, starts the managers and runs a frame, which
 * also fills in `window`. A test then usually passes a definition through GiveQuad, places it with
 * Instance and advances with Frame. Meshes, materials and instances made on the way are held in
 * `keep` until TearDown, which lets go of them before the managers shut down.
 */
#include "tests/support/RenderQuadWorld.h"

#include <bit>
#include <cstring>

#include "engine/core/QySgNode.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyResTexture.h"
#include "engine/draw/QyResTextureBase.h"
#include "engine/draw/QyTextureManagerBase.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyResEntity.h"
#include "engine/scene/QySgCameraNode.h"
#include "engine/scene/QySgSceneNode.h"

std::vector<MalformedQuad> MalformedQuads(const QuadMeshShape& base, bool normals) {
  // Each case copies `base` and changes one field, so a failing case points to a single defect.
  const auto with = [&](const char* what, auto change) {
    MalformedQuad quad{what, base};
    change(quad.shape);
    return quad;
  };
  std::vector<MalformedQuad> quads = {
      with("five vertices", [](QuadMeshShape& s) { s.vertices = 5; }),
      with("no positions", [](QuadMeshShape& s) { s.positions = false; }),
      with("no colours", [](QuadMeshShape& s) { s.colours = false; }),
      with("no material", [](QuadMeshShape& s) { s.material = false; }),
      with("no stage", [](QuadMeshShape& s) { s.stage = false; }),
      with("no texture", [](QuadMeshShape& s) { s.texture = false; }),
  };
  // Added on request only, for nodes that cannot work without normals.
  if (normals) quads.push_back(with("no normals", [](QuadMeshShape& s) { s.normals = false; }));
  return quads;
}

namespace {

bool SameBits(float a, float b) {
  // Comparing bits is stricter than ==: 0.0f and -0.0f differ, while two NaNs with the same bits
  // match.
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool SameBits(const QyVector3& a, const QyVector3& b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

}  // namespace

bool SameBits(const QyMatrix44& a, const QyMatrix44& b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!SameBits(a.m[r][c], b.m[r][c])) return false;
  return true;
}

bool SameBits(const QyBounds& a, const QyBounds& b) {
  return SameBits(a.GetLocalMin(), b.GetLocalMin()) && SameBits(a.GetLocalMax(), b.GetLocalMax()) &&
         SameBits(a.GetWorldMin(), b.GetWorldMin()) && SameBits(a.GetWorldMax(), b.GetWorldMax());
}

QyMatrix44 Translation(float x, float y, float z) {
  QyMatrix44 m;
  // The offset occupies the fourth row; the other elements keep their default-constructed values.
  m.m[3][0] = x, m.m[3][1] = y, m.m[3][2] = z;
  return m;
}

void RenderQuadWorld::SetUp() {
  // A failed ASSERT leaves SetUp at once and skips the test body, but googletest still runs
  // TearDown, which therefore has to cope with an empty scene.
  ASSERT_TRUE(engine.OpenFocusedMainWindow());
  ASSERT_EQ(engine.App().InitManagers(), 1);
  QyWindowManager::Get().SetActive(1);
  scene.Reset(new QySgSceneNode);
  scene->SetName("TestScene");
  Frame();
}

void RenderQuadWorld::TearDown() {
  // `keep` mixes scene nodes with meshes and materials, so the cast picks out those that have a
  // parent to leave. Detaching comes before the references are dropped.
  for (QyNodePtr& node : keep) {
    if (auto* sg = dynamic_cast<QySgNode*>(node.Get())) sg->Detach();
  }
  keep.clear();
  if (auto* root = static_cast<QySgNode*>(scene.Get())) root->Detach();
  scene.Release();
  // The window and camera managers are told to forget their current objects while they still
  // exist, ahead of the shutdown below.
  QyWindowManager::Get().SetCurrentUpdateWindow(nullptr);
  if (QyCameraManager* cameras = QyCameraManager::Find()) cameras->SetActiveCamera(nullptr);
  engine.App().ShutdownManagers();
}

void RenderQuadWorld::Frame() {
  QyWindowManager& windows = QyWindowManager::Get();
  windows.Frame();
  // The default window is fetched again after every frame, so `window` is null until the first
  // Frame call, and a copy kept by a test may go stale.
  window = windows.GetDefaultWindow();
  windows.SetCurrentUpdateWindow(window);
  if (QyCameraManager* cameras = QyCameraManager::Find()) cameras->SetActiveCamera(window->GetCamera());
}

QyNodePtr RenderQuadWorld::GiveQuad(QyDefEntityNode& definition, const QuadMeshShape& shape) {
  QyNodePtr texture;
  if (shape.texture) {
    const std::uint32_t flags = QY_TEXFLAG_RENDER_TARGET | (shape.cube ? QY_TEXFLAG_CUBE : 0u);
    // The texture depends on `shape.texture` alone. With `stage` or `material` off it is still
    // created and returned, though no material refers to it.
    texture = QyTextureManagerBase::Find()->CreateTexture(16, 16, flags, 1, nullptr, 0);
  }
  QyNodePtr material;
  if (shape.material) {
    material.Reset(new QyDefMaterialNode);
    if (shape.stage) {
      QyMaterialTextureStage stage;
      stage.Init();
      stage.m_uiFlags = 0x21;
      stage.m_pTexture = texture;
      static_cast<QyDefMaterialNode*>(material.Get())->AddStage(stage);
    }
    keep.push_back(material);
  }
  QyNodePtr made(new QyResEntity);
  auto* mesh = static_cast<QyResEntity*>(made.Get());
  mesh->SetResourceFlags(shape.resourceFlags);
  mesh->SetVertexCount(shape.vertices);
  mesh->SetIndexCount(shape.vertices);
  // Two opposite corners are enough to span the box: width 2 and height 2 give (-1, -1, 0) to (1,
  // 1, 0).
  mesh->GetBounds().AddPoint(QyVector3(-shape.width * 0.5f, -shape.height * 0.5f, 0.0f));
  mesh->GetBounds().AddPoint(QyVector3(shape.width * 0.5f, shape.height * 0.5f, 0.0f));
  if (shape.positions) {
    mesh->AllocateStreams(QyResEntity::POSITIONS, 1);
    // Two triangles sharing the diagonal from (-1, -1) to (1, 1), written out as six unshared
    // vertices. The index wraps modulo 6, so larger vertex counts repeat the quad.
    const float corners[6][2] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    std::span<std::uint8_t> bytes = mesh->GetWritableStreamData(QyResEntity::POSITIONS, 0);
    for (std::uint32_t v = 0; v < shape.vertices; ++v) {
      // Corners are scaled by half the size: with width 4 and height 2, vertex 2 lands at (2, 1,
      // 0, 1).
      const float position[4] = {corners[v % 6][0] * shape.width * 0.5f,
                                 corners[v % 6][1] * shape.height * 0.5f, 0.0f, 1.0f};
      // The stride of 16 bytes is four floats, matching the size of `position`; the stream must
      // hold 16 bytes per vertex.
      std::memcpy(bytes.data() + v * 16, position, sizeof position);
    }
  }
  if (shape.normals) {
    mesh->AllocateStreams(QyResEntity::NORMALS, 1);
    std::span<std::uint8_t> bytes = mesh->GetWritableStreamData(QyResEntity::NORMALS, 0);
    for (std::uint32_t v = 0; v < shape.vertices; ++v) {
      // The fourth component is 0 here, against 1 for positions, as usual for a direction.
      const float normal[4] = {shape.normal.x, shape.normal.y, shape.normal.z, 0.0f};
      std::memcpy(bytes.data() + v * 16, normal, sizeof normal);
    }
  }
  if (shape.colours) {
    mesh->AllocateStreams(QyResEntity::COLOURS, 1);
    std::span<std::uint8_t> bytes = mesh->GetWritableStreamData(QyResEntity::COLOURS, 0);
    // Filling with 0xFF makes every packed colour read back as 0xFFFFFFFF, so later changes by a
    // node stand out.
    std::memset(bytes.data(), 0xFF, bytes.size());
  }
  mesh->AllocateStreams(QyResEntity::INDICES, 1);
  QyEntityDrawNode node;
  node.m_Bounds = mesh->GetBounds();
  QyPrimitiveGroup group;
  QyPrimitiveRun run;
  run.m_usVertexCount = static_cast<std::uint16_t>(shape.vertices);
  // Three vertices make a triangle: 6 give 2 primitives, while the malformed 5 give 1, the
  // remainder being dropped.
  run.m_usPrimitiveCount = static_cast<std::uint16_t>(shape.vertices / 3);
  run.m_pMaterial = material;
  // push_back copies, so the run must be complete before it joins the group, and the group before
  // it joins the node.
  group.m_aRuns.push_back(run);
  node.m_aGroups.push_back(group);
  mesh->SetDrawNodes({node});
  definition.SetResource(mesh);
  mesh->PostCreate();
  keep.push_back(made);
  return texture;
}

void RenderQuadWorld::MarkInUse(QyNodeBase* texture) {
  // Null or another kind of node fails the cast and is ignored.
  if (auto* definition = dynamic_cast<QyDefTextureNode*>(texture)) definition->Bind(nullptr, 0);
}

QySgNode* RenderQuadWorld::Instance(QyDefEntityNode& definition, const QyMatrix44& local, QySgNode* parent) {
  QyNodePtr made;
  definition.CreateInstance(made, 0, nullptr, parent ? parent : static_cast<QySgNode*>(scene.Get()));
  auto* node = static_cast<QySgNode*>(made.Get());
  // Creation reports failure through an empty pointer, which callers receive as null; nothing is
  // added to `keep` then.
  if (!node) return nullptr;
  if (QySgTransformNode* transform = node->GetTransformNode()) {
    *transform->GetLocalMatrixForWrite() = local;
    // Writing the local matrix is followed by an explicit update, so the world matrix is current
    // without running a frame.
    transform->UpdateWorldMatrix();
  }
  keep.push_back(made);
  return node;
}

std::vector<std::uint32_t> RenderQuadWorld::Colours(const QyDefEntityNode& definition) {
  std::vector<std::uint32_t> colours;
  const auto* mesh = dynamic_cast<const QyResEntity*>(definition.GetResource());
  const std::span<const std::uint8_t> bytes =
      mesh ? mesh->GetStreamData(QyResEntity::COLOURS, 0) : std::span<const std::uint8_t>();
  // A definition without a mesh yields an empty span and so an empty result; trailing bytes short
  // of a full colour are skipped.
  for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
    std::uint32_t colour = 0;
    // memcpy reads the value in native byte order without needing the bytes to be aligned.
    std::memcpy(&colour, bytes.data() + at, 4);
    colours.push_back(colour);
  }
  return colours;
}

std::vector<QySgWindowBaseNode*> RenderQuadWorld::QueuedWindows() {
  std::vector<QySgWindowBaseNode*> queued;
  // The list is chosen by the current update buffer index, so call this in the same frame as the
  // queuing, before the index can move on.
  for (QySgWindowBaseNode* sub : window->GetSubWindows(QyFrameState::GetUpdateBufferIndex()))
    queued.push_back(sub);
  return queued;
}
