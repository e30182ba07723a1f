/*
 * Provides an engine with managers, a camera and a root for areas, plus the packages, areas and
 * lights that tests place in it. Package data is built in memory and installed as a pack under the
 * base path the constructor sets. An optional platform supplies a model loader that counts its
 * loads and hands out models counting their transforms. Areas and lights follow one path: a
 * definition goes to its manager, an instance is made from it, and both are held until the
 * destructor detaches them.
 */
#include "tests/support/PdaWorld.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/core/QyClassId.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QySgNode.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyDefAreaNode.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgCameraNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "engine/scene/QySgLightNode.h"
#include "tests/support/EntityResourceBuilder.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/PackWriter.h"

namespace {

// A light definition's header: a point light at the origin, grey, range 1.
DataPackageBuilder::Chunk LightChunk(const std::string& name) {
  DataPackageBuilder::Chunk chunk = DataPackageBuilder::Header(QyMakeTag("QLDH"), name);
  chunk.instanceSize = 192;
  // Field offsets are given from the start of the chunk, so 88 is taken off each.
  std::vector<std::uint8_t>& f = chunk.fields;  // from offset 88
  // Sixteen floats forming an identity matrix: indices 0, 5, 10 and 15 are the diagonal.
  for (int i = 0; i < 16; ++i) PutF32(f, 92 - 88 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
  PutU32(f, 156 - 88, static_cast<std::uint32_t>(-1));
  PutU32(f, 160 - 88, 0x2u);
  for (int i = 0; i < 4; ++i) PutF32(f, 164 - 88 + 4 * i, 0.5f);
  PutF32(f, 180 - 88, 1.0f);
  PutF32(f, 184 - 88, 45.0f);
  PutF32(f, 188 - 88, 90.0f);
  return chunk;
}

}  // namespace

PdaHandModel::PdaHandModel(bool withEntity) {
  // Without an entity the pointer stays empty, so tests can cover a model that has none.
  if (withEntity) m_ptrEntity.Reset(new QySgEntityNode);
}

void PdaHandModel::SetTransform(const XQMatrix4& matrix, bool force) {
  // Counts each call, forced or not, before the base class handles it.
  ++transforms;
  XQModel::SetTransform(matrix, force);
}

XQModel* PdaHandLoader::LoadModel(const char* file, const char* /*name*/, XQLogicObject* /*owner*/,
                                  const void* /*reserved*/) {
  // Other files and a null name give no model and leave the count alone, so loads tells how many
  // hand models were handed out.
  if (!file || !std::strstr(file, "pda_low")) return nullptr;
  ++loads;
  return new PdaHandModel(withEntity);
}

PdaPlatform::PdaPlatform() {
  auto loader = std::make_unique<PdaHandLoader>();
  // The raw pointer is taken before ownership moves to m_loader, and lets tests read the counters
  // while the platform lives.
  hand = loader.get();
  m_loader = std::move(loader);
}

PdaWorld::PdaWorld(bool withPlatform) {
  if (withPlatform) platform = std::make_unique<PdaPlatform>();
  // Install names its packages under this same base path, so the two have to change together.
  engine.App().GetBasePath(1) = "C:\\Prep";
  engine.App().GetBasePath(2) = "Data";
  // The managers must exist before the camera can be created through one of them.
  engine.App().InitManagers();
  QyFrameState::SetBufferIndices(0, 0);
  m_ptrRoot.Reset(new QySgNode);
  m_ptrRoot->SetName("PdaAreas");
  QySgCameraNode* camera = QyCameraManager::Find()->CreateCamera();
  m_ptrCamera.Reset(camera);
  camera->SetName("PdaCamera");
  QyCameraManager::Find()->SetCurrentCamera(camera);
  // Starts at the origin with the axes unrotated and 90 degrees of view both ways.
  PlaceCamera(QyVector3(0.0f, 0.0f, 0.0f), QyVector3(1.0f, 0.0f, 0.0f), QyVector3(0.0f, 1.0f, 0.0f),
              QyVector3(0.0f, 0.0f, 1.0f), 90.0f);
}

PdaWorld::~PdaWorld() {
  // Instances are detached before their definitions, and the root under which the areas were made
  // goes last.
  for (QyNodePtr& node : m_aNodes) node->Detach();
  for (QyNodePtr& definition : m_aDefinitions) definition->Detach();
  m_ptrRoot->Detach();
}

std::vector<std::uint8_t> PdaWorld::Package(float low, float high, std::uint32_t children, bool withLight) {
  return PackageChunks(low, high, children, withLight).Build();
}

// Returns the builder unbuilt, so a test can still add or alter chunks; Package builds it as it
// is.
DataPackageBuilder PdaWorld::PackageChunks(float low, float high, std::uint32_t children, bool withLight) {
  DataPackageBuilder package;
  DataPackageBuilder::Chunk entity = EntityHeaderChunk("QyEntity_Uid_PdaEntity");
  entity.resource = EntityResourceBuilder::Simple()
                        .Bounds(QyVector3(-0.1f, low, 0.0f), QyVector3(0.1f, high, 0.02f))
                        .Build();
  package.Add(entity);
  for (std::uint32_t i = 0; i < children; ++i) {
    // The index keeps the names apart: PdaPart0, PdaPart1 and so on.
    DataPackageBuilder::Chunk child = EntityHeaderChunk("PdaPart" + std::to_string(i), 0);
    child.resource = EntityResourceBuilder::Simple().Build();
    package.Add(child);
  }
  if (withLight) package.Add(LightChunk("pda_light"));
  return package;
}

std::vector<std::uint8_t> PdaWorld::PackageWithoutEntity() {
  DataPackageBuilder package;
  package.Add(LightChunk("pda_light"));
  return package.Build();
}

// For "props/pda" the pack "props\pda.pak" holds the entry "C:\Prep\props\pda.Qpc".
void PdaWorld::Install(const std::string& dataPath, const std::vector<std::uint8_t>& bytes) {
  std::string key = dataPath;
  std::replace(key.begin(), key.end(), '/', '\\');
  PackWriter().Add("C:\\Prep\\" + key + ".Qpc", bytes).Install(key + ".pak");
  // The platform's file is listed under the path as given, with its slashes unchanged.
  if (platform) platform->files[dataPath] = {};
}

void PdaWorld::PlaceCamera(const QyVector3& position, const QyVector3& right, const QyVector3& up,
                           const QyVector3& forward, float fovDegrees) {
  QySgCameraNode* camera = Camera();
  camera->SetVertFov(fovDegrees);
  camera->SetHorizFov(fovDegrees);
  QyMatrix44 world;
  // The rows of the matrix are the three axes and then the position. Local and world matrices both
  // receive it, so the view is in place without an update pass.
  const QyVector3 rows[4] = {right, up, forward, position};
  for (int r = 0; r < 4; ++r) {
    world.m[r][0] = rows[r].x;
    world.m[r][1] = rows[r].y;
    world.m[r][2] = rows[r].z;
  }
  *camera->GetLocalMatrixForWrite() = world;
  *camera->GetWorldMatrixForWrite() = world;
}

QySgCameraNode* PdaWorld::Camera() const {
  return static_cast<QySgCameraNode*>(m_ptrCamera.Get());
}

QySgAreaNode* PdaWorld::Area(const QyVector3& low, const QyVector3& high) {
  QyAreaManager* areas = QyAreaManager::Find();
  auto* definition = new QyDefAreaNode;
  m_aDefinitions.emplace_back(definition);
  // The number is the count of definitions so far, lights included: an area made after one light
  // is "Area2". Names from this method therefore don't repeat.
  definition->SetName(("Area" + std::to_string(m_aDefinitions.size())).c_str());
  definition->GetBounds().AddPoint(low);
  definition->GetBounds().AddPoint(high);
  // Added only if the definition isn't already with this manager, which avoids entering it twice;
  // the instance below gets the same test.
  if (definition->GetManager() != areas) areas->AppendDefNode(definition);
  QyNodePtr instance;
  definition->CreateInstance(instance, 0, nullptr, static_cast<QySgNode*>(m_ptrRoot.Get()));
  auto* area = static_cast<QySgAreaNode*>(instance.Get());
  if (area->GetManager() != areas) areas->AddSgNode(area);
  m_aNodes.push_back(instance);
  return area;
}

// Unlike an area, the light is instanced with a null parent, so its position goes directly into
// both matrices.
QySgLightNode* PdaWorld::Light(const char* name, const QyVector3& position,
                               const std::array<float, 3>& colour, float range, QySgAreaNode* area) {
  auto* definition = new QyDefLightNode;
  m_aDefinitions.emplace_back(definition);
  definition->SetName(name);
  definition->SetColour(colour[0], colour[1], colour[2], 1.0f);
  definition->SetRadius(range);
  QyLightManager* lights = QyLightManager::Find();
  if (definition->GetManager() != lights) lights->AppendDefNode(definition);
  QyNodePtr instance;
  definition->CreateInstance(instance, 0, nullptr, nullptr);
  auto* light = static_cast<QySgLightNode*>(instance.Get());
  if (light->GetManager() != lights) lights->AddSgNode(light);
  QyMatrix44 world;
  world.m[3][0] = position.x;
  world.m[3][1] = position.y;
  world.m[3][2] = position.z;
  *light->GetLocalMatrixForWrite() = world;
  *light->GetWorldMatrixForWrite() = world;
  // With a null area the light belongs to its manager alone.
  if (area) area->GetLights().Add(light);
  m_aNodes.push_back(instance);
  return light;
}

QyDefLightNode* PdaWorld::DefinitionOf(QySgLightNode* light) {
  // Null for a null light, and also when its definition is of another class.
  return light ? dynamic_cast<QyDefLightNode*>(light->GetDefinition()) : nullptr;
}
