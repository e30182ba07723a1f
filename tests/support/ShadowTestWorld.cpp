#include "tests/support/ShadowTestWorld.h"

#include "engine/core/QyFrameState.h"
#include "engine/render/QyDeviceState.h"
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
  QyDeviceState::Get().SetDevice(&device);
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
  Window()->ClearFrameBuckets();
  windows.SetCurrentUpdateWindow(nullptr);
  cameras.SetActiveCamera(nullptr);
  for (QyNodePtr& node : m_aNodes) static_cast<QySgNode*>(node.Get())->Detach();
  for (QyNodePtr& definition : m_aDefinitions) definition->Detach();
  materials.GetPool().DestroyAll();
  materials.PreShutdown();
  materials.Shutdown();
  textures.UnbindAll();
  textures.PreShutdown();
  windows.PreShutdown();
  cameras.PreShutdown();
  cameras.Shutdown();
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
  auto* definition = new QyDefEntityNode;
  m_aDefinitions.emplace_back(definition);
  auto* resource = new QyResEntity;
  m_aResources.emplace_back(resource);
  resource->GetBounds().AddPoint(QyVector3(-0.5f, 0.0f, -0.5f));
  resource->GetBounds().AddPoint(QyVector3(0.5f, 2.0f, 0.5f));
  resource->SetResourceFlags(flags);
  std::vector<QyEntityDrawNode> draw(1);
  draw[0].m_Bounds.SetFromPoints(at + QyVector3(-0.5f, 0.0f, -0.5f), at + QyVector3(0.5f, 2.0f, 0.5f));
  draw[0].m_aGroups.emplace_back();
  resource->SetDrawNodes(std::move(draw));
  definition->SetResource(resource);
  QyNodePtr made;
  definition->CreateInstance(made, 0, name, parent);
  auto* entity = static_cast<QySgEntityNode*>(made.Get());
  QyMatrix44* local = entity->GetLocalMatrixForWrite();
  local->m[3][0] = at.x;
  local->m[3][1] = at.y;
  local->m[3][2] = at.z;
  entity->UpdateWorldMatrix();
  m_aNodes.push_back(made);
  return entity;
}

QyEntityDrawNode& ShadowTestWorld::DrawNodeOf(QySgEntityNode* entity) {
  return *entity->GetResource()->GetDrawNode(0);
}

QyDeferredSection ShadowTestWorld::Section(QySgEntityNode* entity) {
  QyDeferredSection section;
  section.m_pRenderNode = entity;
  section.m_pMeshPart = &DrawNodeOf(entity);
  section.m_RenderParams = entity->GetRenderParams();
  section.m_RenderParams.m_vAmbientColour = QyVector4(0.0f, 0.0f, 0.0f, 1.0f);
  return section;
}
