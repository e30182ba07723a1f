/*
 * Sets up the engine state a shadow test draws with and takes it down again. Start makes the
 * device current first, brings up the managers on it, and then opens the window and camera. Entity
 * and MeshEntity each build a resource with a single draw node and hand it to Place, which
 * instances it through a new definition and positions it. The member lists hold references to all
 * of these until the destructor, which empties the window, detaches the nodes, releases the lists,
 * shuts the managers down and lets go of the device last.
 */
#include "tests/support/ShadowTestWorld.h"

#include <cstring>

#include "engine/core/QyFrameState.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyResEntity.h"
#include "engine/scene/QySgCameraNode.h"
#include "engine/scene/QySgEntityNode.h"

ShadowTestWorld::ShadowTestWorld() : m_pWindow(new QySgWindowNode) {
  platform::GpuPresentParameters parameters;
  parameters.backBufferWidth = 64;
  parameters.backBufferHeight = 64;
  device.Create(platform::GpuVertexProcessing::Hardware, parameters);
  Start(device);
}

ShadowTestWorld::ShadowTestWorld(platform::GpuDevice& gpu) : m_pWindow(new QySgWindowNode) {
  Start(gpu);
}

// The device must already be created. It is made current before the managers start, because the
// textures and materials work on the current device.
void ShadowTestWorld::Start(platform::GpuDevice& gpu) {
  QyDeviceState::Get().SetDevice(&gpu);
  // The device state is reached through a static Get() and outlasts a world, so bindings
  // remembered from an earlier device must not carry over to this one.
  QyDeviceState::Get().ForgetBindings();
  QyFrameState::SetBufferIndices(0, 0);
  textures.Init();
  textures.PostInit();
  materials.Init();
  cameras.PostInit();
  windows.PostInit();
  windows.SetCurrentUpdateWindow(Window());
  camera = cameras.CreateCamera();
  cameras.SetActiveCamera(camera);
}

ShadowTestWorld::~ShadowTestWorld() {
  // Recorded sections refer to entities and their draw nodes, so the buckets are emptied before
  // those are released.
  Window()->ClearFrameBuckets();
  windows.SetCurrentUpdateWindow(nullptr);
  cameras.SetActiveCamera(nullptr);
  // The list still holds a reference to each node during this loop, so detaching a parent cannot
  // destroy a child that is yet to be visited. The cast requires that whatever is passed to Keep
  // is a QySgNode.
  for (QyNodePtr& node : m_aNodes) static_cast<QySgNode*>(node.Get())->Detach();
  for (QyNodePtr& definition : m_aDefinitions) definition->Detach();
  // Device buffers and materials go while their device is current.
  m_aNodes.clear();
  m_aResources.clear();
  m_aDefinitions.clear();
  m_aMaterials.clear();
  materials.GetPool().DestroyAll();
  materials.PreShutdown();
  materials.Shutdown();
  textures.UnbindAll();
  textures.PreShutdown();
  windows.PreShutdown();
  // The window manager's shutdown also clears the process-wide frame state
  // (the drawn node's matrices, the cameras), which the next world reads.
  windows.Shutdown();
  cameras.PreShutdown();
  cameras.Shutdown();
  // Comes after the manager shutdowns, which may still need the device, and before the members are
  // destroyed, so no pointer to `device` stays behind in the process-wide state.
  QyDeviceState::Get().SetDevice(nullptr);
}

QySgWindowNode* ShadowTestWorld::Window() const {
  return static_cast<QySgWindowNode*>(m_pWindow.Get());
}

QyRenderBucket& ShadowTestWorld::Layer(std::uint32_t layer) const {
  return Window()->GetBucket(0, layer);
}

QySgEntityNode* ShadowTestWorld::Entity(const char* name, const QyVector3& at, std::uint16_t flags,
                                        QySgNode* parent) {
  auto* resource = new QyResEntity;
  m_aResources.emplace_back(resource);
  resource->GetBounds().AddPoint(QyVector3(-0.5f, 0.0f, -0.5f));
  resource->GetBounds().AddPoint(QyVector3(0.5f, 2.0f, 0.5f));
  resource->SetResourceFlags(flags);
  std::vector<QyEntityDrawNode> draw(1);
  // Unlike the resource's bounds, this box is shifted by `at`: for x = 3 it runs from 2.5 to 3.5.
  draw[0].m_Bounds.SetFromPoints(at + QyVector3(-0.5f, 0.0f, -0.5f), at + QyVector3(0.5f, 2.0f, 0.5f));
  // The one group has no runs, so the entity has bounds to test but no triangles.
  draw[0].m_aGroups.emplace_back();
  resource->SetDrawNodes(std::move(draw));
  return Place(name, at, resource, parent);
}

QySgEntityNode* ShadowTestWorld::MeshEntity(const char* name, const QyVector3& at, std::uint16_t flags,
                                            std::span<const QyVector3> positions,
                                            std::span<const std::uint16_t> indices, std::uint32_t colour,
                                            QyNodeBase* texture, QySgNode* parent) {
  auto* resource = new QyResEntity;
  m_aResources.emplace_back(resource);
  resource->SetResourceFlags(flags);
  const auto vertices = static_cast<std::uint32_t>(positions.size());
  // The counts go in before the streams are allocated, since AllocateStreams is given no size of
  // its own.
  resource->SetVertexCount(vertices);
  resource->SetIndexCount(static_cast<std::uint32_t>(indices.size()));
  resource->AllocateStreams(QyResEntity::POSITIONS, 1);
  resource->AllocateStreams(QyResEntity::NORMALS, 1);
  resource->AllocateStreams(QyResEntity::COLOURS, 1);
  if (texture) resource->AllocateStreams(QyResEntity::TEXCOORDS, 1);
  resource->AllocateStreams(QyResEntity::INDICES, 1);
  std::vector<QyEntityDrawNode> draw(1);
  std::span<std::uint8_t> xyz = resource->GetWritableStreamData(QyResEntity::POSITIONS, 0);
  std::span<std::uint8_t> normals = resource->GetWritableStreamData(QyResEntity::NORMALS, 0);
  std::span<std::uint8_t> argb = resource->GetWritableStreamData(QyResEntity::COLOURS, 0);
  // Without a texture this stream was not allocated, and the loop below relies on the span then
  // being empty to skip the coordinates.
  std::span<std::uint8_t> uv = resource->GetWritableStreamData(QyResEntity::TEXCOORDS, 0);
  const float up[4] = {0.0f, 1.0f, 0.0f, 0.0f};
  // Positions and normals take 16 bytes a vertex, colours 4 and texture coordinates 8, so vertex 2
  // starts at bytes 32, 8 and 16. The fourth float is 1 for a point and 0 for a direction.
  for (std::uint32_t i = 0; i < vertices; ++i) {
    const float point[4] = {positions[i].x, positions[i].y, positions[i].z, 1.0f};
    std::memcpy(&xyz[16u * i], point, sizeof point);
    std::memcpy(&normals[16u * i], up, sizeof up);
    std::memcpy(&argb[4u * i], &colour, 4);
    if (!uv.empty()) {
      const float planar[2] = {positions[i].x, positions[i].z};
      std::memcpy(&uv[8u * i], planar, sizeof planar);
    }
    resource->GetBounds().AddPoint(positions[i]);
    draw[0].m_Bounds.AddPoint(positions[i]);
  }
  std::memcpy(resource->GetWritableStreamData(QyResEntity::INDICES, 0).data(), indices.data(),
              indices.size_bytes());
  auto* material = new QyDefMaterialNode;
  m_aMaterials.emplace_back(material);
  if (texture) {
    QyMaterialTextureStage stage;
    stage.m_uiFlags = QyMaterialTextureStage::KIND_TEXTURE;
    stage.m_pTexture.Reset(texture);
    material->AddStage(stage);
  }
  QyPrimitiveRun run;
  run.m_pMaterial = m_aMaterials.back();
  // Six indices make two triangles. The index count should be a multiple of three, and the vertex
  // count has to fit in 16 bits.
  run.m_usVertexCount = static_cast<std::uint16_t>(vertices);
  run.m_usPrimitiveCount = static_cast<std::uint16_t>(indices.size() / 3);
  draw[0].m_aGroups.emplace_back().m_aRuns.push_back(run);
  resource->SetDrawNodes(std::move(draw));
  // Called once the streams are filled and the draw nodes set. Entity has no streams and goes
  // without this step.
  resource->PostCreate();
  return Place(name, at, resource, parent);
}

QySgEntityNode* ShadowTestWorld::Place(const char* name, const QyVector3& at, QyResEntity* resource,
                                       QySgNode* parent) {
  auto* definition = new QyDefEntityNode;
  m_aDefinitions.emplace_back(definition);
  definition->SetResource(resource);
  QyNodePtr made;
  definition->CreateInstance(made, 0, name, parent);
  auto* entity = static_cast<QySgEntityNode*>(made.Get());
  // The translation sits in row 3 of the matrix and is relative to `parent` when there is one. The
  // world matrix is derived from the local one, so it is updated after the write.
  QyMatrix44* local = entity->GetLocalMatrixForWrite();
  local->m[3][0] = at.x;
  local->m[3][1] = at.y;
  local->m[3][2] = at.z;
  entity->UpdateWorldMatrix();
  // This reference keeps the entity alive, so the raw pointer returned is good until the world
  // goes.
  m_aNodes.push_back(made);
  return entity;
}

// Returns the draw node inside the resource, not a copy, so a test can alter it in place. The
// entity must have a resource with at least one draw node.
QyEntityDrawNode& ShadowTestWorld::DrawNodeOf(QySgEntityNode* entity) {
  return *entity->GetResource()->GetDrawNode(0);
}

QySectionWithLights ShadowTestWorld::Section(QySgEntityNode* entity) {
  QySectionWithLights section;
  section.m_pRenderNode = entity;
  section.m_pMeshPart = &DrawNodeOf(entity);
  section.m_RenderParams = entity->GetRenderParams();
  // Replaces the ambient colour copied from the entity, so results don't depend on it.
  section.m_RenderParams.m_vAmbientColour = QyVector4(0.0f, 0.0f, 0.0f, 1.0f);
  return section;
}
