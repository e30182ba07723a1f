/*
 * Draws hand-placed particles through OpenGL and lets a test read single pixels of the result.
 * SetUp builds the device, the managers, the camera and a scene root; Build or BuildType then
 * hangs one system with one particle type under that root. Add writes records straight into the
 * system's pool, so it needs a Build first, and DrawFrame updates, renders and fills the picture
 * that At and Pixel read. The window manager's default camera and frame delta are static state,
 * which SetUp sets anew for each test.
 */
#include "tests/support/ParticleGlWorld.h"

#include <cmath>

#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyRenderParams.h"
#include "engine/draw/QySgRenderNode.h"
#include "engine/particles/QyDefBasicParticleNode.h"
#include "engine/particles/QyDefStaticParticleNode.h"
#include "engine/particles/QyParticleContainerBasic.h"
#include "engine/particles/QyParticleContainerStatic.h"
#include "engine/particles/QySgBasicParticleNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/particles/QySgStaticParticle.h"
#include "engine/particles/QySgStaticParticleNode.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/render/QyWindowManagerBase.h"
#include "engine/scene/QySgCameraNode.h"

void ParticleGlWorld::SetUp() {
  gl = glDevice.Open(kSide, kSide);
  if (!gl) SKIP_OR_FAIL_WITHOUT_GL() << GlTestDevice::kSkipReason;
  world = std::make_unique<ShadowTestWorld>(*gl);
  world->materials.PostInit();
  world->materials.SetDefaultRenderStates();
  world->windows.SetBackBufferSize(kSide, kSide);
  world->windows.SetRenderTargetSize(0, 0);
  // The primitive manager's sections start from the default render
  // parameters, which the engine's start-up sets.
  QyRenderParams::ResetDefault();
  prims = std::make_unique<QyPrimManager>();
  prims->Init();
  prims->PostInit();
  // The pools' prototypes, unless an engine made them.
  if (QyParticleContainerStatic::GetStaticIndex() == 0xFFFFFFFFu)
    m_staticPrototype = std::make_unique<QyParticleContainerStatic>();
  // The member stays null when a prototype was already registered, so TearDown destroys only what
  // was made here.
  if (QyParticleContainerBasic::GetBasicIndex() == 0xFFFFFFFFu)
    m_basicPrototype = std::make_unique<QyParticleContainerBasic>();

  // The camera 10 back from the origin, looking along +z.
  QyMatrix44* placed = world->camera->GetLocalMatrixForWrite();
  *placed = QyMatrix44();
  // The translation sits in the fourth row, matching the row-vector products in At.
  placed->m[3][2] = -10.0f;
  world->camera->SetAspectRatio(1.0f);
  world->camera->UpdateWorldMatrix();
  world->camera->Update();
  m_root.Reset(new QySgRenderNode);
  auto* root = static_cast<QySgRenderNode*>(m_root.Get());
  // The flag is added to those the node already has, here and on the system in BuildType.
  root->SetBaseFlags(root->GetBaseFlags() | QY_BASEFLAG_TRIGGERMASK);
  QySgWindowNode* window = world->Window();
  window->SetCamera(world->camera);
  QyWindowManagerBase::SetDefaultCamera(world->camera);
  window->AddSceneRoot(root);
  window->SetClearColour(0xFF000000u);
  window->SetWindowFlags(QY_WINDOWWORD_CLEAR_COLOUR | QY_WINDOWWORD_CLEAR_DEPTH);
  QyWindowManagerBase::SetFrameDelta(0.0f);
}

void ParticleGlWorld::TearDown() {
  // gtest runs TearDown even after a skip in SetUp, and then no world was made.
  if (!world) return;
  // The pool is reached through the system, so it has to be freed while m_system still holds it.
  if (QyParticleContainerBase* pool = Pool()) pool->Free();
  if (m_system) static_cast<QySgNode*>(m_system.Get())->Detach();
  m_system.Release();
  m_type.Release();
  m_typeDef.Release();
  // The window was given the root in SetUp, so its lists are emptied before m_root lets go.
  world->Window()->ClearFrameBuckets();
  world->Window()->ClearSceneRoots();
  // This static pointer would otherwise outlive the camera, which belongs to the world.
  QyWindowManagerBase::SetDefaultCamera(nullptr);
  m_root.Release();
  prims->PreShutdown();
  prims->Shutdown();
  prims.reset();
  while (!m_prototypes.empty()) m_prototypes.pop_back();
  // Prototypes go in the reverse of the order they were made: the extra ones from the back, then
  // basic, then static.
  m_basicPrototype.reset();
  m_staticPrototype.reset();
  shaders.ReleaseAll();
  // The world was built on the device, so it goes before the device closes.
  world.reset();
  glDevice.Close();
}

void ParticleGlWorld::Build(bool basic, QyNodeBase* texture) {
  if (basic) {
    BuildType(new QyDefBasicParticleNode, new QySgBasicParticleNode,
              QyParticleContainerBasic::GetBasicIndex(), texture);
  } else {
    BuildType(new QyDefStaticParticleNode, new QySgStaticParticleNode,
              QyParticleContainerStatic::GetStaticIndex(), texture);
  }
}

// The definition, type and system are held by this fixture's node pointers, while the material
// stays with its manager. The definition knows the material only by name, so both strings must
// match.
void ParticleGlWorld::BuildType(QyDefStaticParticleNode* definition, QySgStaticParticleNode* type,
                                std::uint32_t poolIndex, QyNodeBase* texture) {
  m_uiPoolIndex = poolIndex;
  // An opaque material without texture stages: the quads show their vertex
  // colours.
  // Found by name through the material manager, which owns it.
  auto* material = new QyDefMaterialNode;
  world->materials.AppendDefNode(material);
  material->SetName("particle");
  material->SetRenderStateWord(QyPrimManager::PLAIN_STATE_WORD);
  // Starting from no stages, the material ends with exactly one when a texture is given and none
  // otherwise.
  material->ClearStages();
  if (texture) {
    QyMaterialTextureStage stage;
    stage.m_uiFlags = QyMaterialTextureStage::KIND_TEXTURE;
    stage.m_pTexture.Reset(texture);
    material->AddStage(stage);
  }
  m_typeDef.Reset(definition);
  // Both bounds carry the same -1 that Add writes as a record's life.
  definition->m_fMinLife = definition->m_fMaxLife = -1.0f;
  definition->m_strMaterialUIDName = "particle";
  m_type.Reset(type);
  type->SetDefinition(definition);
  auto* system = new QySgParticleSystemNode;
  m_system.Reset(system);
  system->SetBaseFlags(system->GetBaseFlags() | QY_BASEFLAG_TRIGGERMASK);
  // Add and Pool depend on the pools made here.
  system->CreatePools();
  static_cast<QySgNode*>(m_root.Get())->AddChild(system);
  // Refreshed only once the system has its parent.
  system->UpdateWorldMatrix();
}

QySgNode* ParticleGlWorld::Root() const {
  return static_cast<QySgNode*>(m_root.Get());
}

// No emitter spawns the record, so the fields are filled in by hand. The reference points into the
// pool, so a test may change further fields before drawing, but not use it after the pool is
// freed.
QySgStaticParticle& ParticleGlWorld::Add(const QyVector3& position, float size, std::uint32_t colour) {
  auto* record = static_cast<QySgStaticParticle*>(Pool()->Allocate());
  record->SetState(QY_PARTICLE_ALIVE);
  record->SetDrawFlag(true);
  record->SetFlips(0);
  record->m_pOwner = Type();
  record->m_fAge = 0.0f;
  record->m_fLife = -1.0f;
  record->m_vPosition = position;
  record->m_vSize = record->m_vBaseSize = QyVector3(size, size, size);
  record->m_uiColour = colour;
  const float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  for (int i = 0; i < 4; ++i) record->m_afTexRect[i] = rect[i];
  // The type's count is kept in step by hand, as the record was allocated directly from the pool.
  Type()->AddLiveCount(1);
  return *record;
}

void ParticleGlWorld::DrawFrame() {
  Update();
  RenderAndRead();
}

void ParticleGlWorld::Update() {
  world->Window()->Update();
}

void ParticleGlWorld::RenderAndRead() {
  QySgWindowNode* window = world->Window();
  window->Render();
  window->ProcessJob(0);
  // A failed read-back marks the test failed but lets it run on.
  EXPECT_EQ(gl->ReadBackBuffer(picture), platform::GpuResult::Ok);
}

// Projects the point with the camera's current matrix. In a 64 x 64 picture the origin, straight
// ahead of the camera, has clip x and y of 0 and lands on pixel (32, 32).
std::uint8_t ParticleGlWorld::At(const QyVector3& at, std::uint32_t channel) const {
  const QyMatrix44& vp = world->camera->GetViewProjectionMatrix();
  float clip[4];
  for (int c = 0; c < 4; ++c)
    clip[c] = at.x * vp.m[0][c] + at.y * vp.m[1][c] + at.z * vp.m[2][c] + vp.m[3][c];
  // Written as a negated test so that a NaN is turned away along with points at or behind the
  // camera.
  if (!(clip[3] > 0.0f)) return 0;
  const float px = (clip[0] / clip[3] * 0.5f + 0.5f) * static_cast<float>(picture.width);
  // Y is flipped because rows count from the top: 1 after the divide gives row 0, and -1 gives the
  // height.
  const float py = (0.5f - clip[1] / clip[3] * 0.5f) * static_cast<float>(picture.height);
  // Negative values must stop here, before the cast to unsigned; those too large are caught in
  // Pixel.
  if (px < 0.0f || py < 0.0f) return 0;
  return Pixel(static_cast<std::uint32_t>(std::floor(px)), static_cast<std::uint32_t>(std::floor(py)),
               channel);
}

// Outside the picture the result is 0, the same as the black clear colour, so a zero alone doesn't
// prove the pixel was inside. With a width of 64, pixel (2, 1) channel 2 is byte (64 + 2) * 4 + 2
// = 266.
std::uint8_t ParticleGlWorld::Pixel(std::uint32_t x, std::uint32_t y, std::uint32_t channel) const {
  if (x >= picture.width || y >= picture.height) return 0;
  return picture.bgra[(static_cast<std::size_t>(y) * picture.width + x) * 4 + channel];
}

QySgParticleSystemNode* ParticleGlWorld::System() const {
  return static_cast<QySgParticleSystemNode*>(m_system.Get());
}
QySgStaticParticleNode* ParticleGlWorld::Type() const {
  return static_cast<QySgStaticParticleNode*>(m_type.Get());
}
QyDefStaticParticleNode* ParticleGlWorld::TypeDef() const {
  return static_cast<QyDefStaticParticleNode*>(m_typeDef.Get());
}
QyParticleContainerBase* ParticleGlWorld::Pool() const {
  // Null before a system is built, which lets TearDown run after a test that built nothing.
  if (!System()) return nullptr;
  return System()->GetPool(m_uiPoolIndex);
}
