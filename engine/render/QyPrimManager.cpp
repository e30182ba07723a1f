#include "engine/render/QyPrimManager.h"

#include <algorithm>
#include <cstring>

#include "engine/common/QyFatal.h"
#include "engine/core/QyFrameState.h"
#include "engine/render/QyDeferredSection.h"
#include "engine/render/QyDeviceState.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"

namespace {

constexpr std::uint32_t kMaxIndexedVertices = 0x10000;

// Makes `holder` a dynamic buffer of at least `length` bytes.
void EnsureBuffer(QyD3dRenderStream& holder, std::uint32_t length) {
  if (holder.m_hBuffer && holder.m_uiLength >= length) return;
  holder.Release();
  std::uint32_t capacity = std::max<std::uint32_t>(holder.m_uiLength, 1024);
  while (capacity < length) capacity *= 2;
  holder.m_uiLength = capacity;
  holder.Create();
}

}  // namespace

QyPrimGeometry::QyPrimGeometry() {
  for (QyD3dRenderStream* holder :
       {&m_Positions, &m_Colours, &m_TexCoords, static_cast<QyD3dRenderStream*>(&m_Indices)}) {
    holder->m_uiUsage = platform::GPU_USAGE_DYNAMIC | platform::GPU_USAGE_WRITEONLY;
    holder->m_Pool = platform::GpuPool::Default;
    holder->m_uiDynamic = 1;
    QyRenderStreamRegistry::Get().Add(holder);
  }
  m_Streams.m_aSets[QyRenderStreamSet::POSITION].push_back(&m_Positions);
  m_Streams.m_aSets[QyRenderStreamSet::COLOUR].push_back(&m_Colours);
  m_Streams.m_aSets[QyRenderStreamSet::TEXCOORD].push_back(&m_TexCoords);
  m_Streams.m_aIndexSets.push_back(&m_Indices);
  m_Part.m_aGroups.resize(1);
  m_Part.m_aGroups[0].m_aRuns.resize(1);
}

QyPrimGeometry::~QyPrimGeometry() = default;

bool QyPrimGeometry::Fill(const QyPrimBatch& batch, std::uint32_t primitiveCount) {
  platform::GpuDevice* device = QyDeviceState::Get().GetDevice();
  if (!device) return false;
  const std::uint32_t vertices = batch.GetVertexCount();
  const std::uint32_t indices = batch.GetIndexCount();
  EnsureBuffer(m_Positions, vertices * 16);
  EnsureBuffer(m_Colours, vertices * 4);
  EnsureBuffer(m_TexCoords, vertices * 8);
  EnsureBuffer(m_Indices, indices * 2);
  if (!m_Positions.m_hBuffer || !m_Colours.m_hBuffer || !m_TexCoords.m_hBuffer || !m_Indices.m_hBuffer)
    return false;
  auto* positions = static_cast<float*>(
      device->LockBuffer(m_Positions.m_hBuffer, 0, vertices * 16, platform::GPU_LOCK_DISCARD));
  auto* colours = static_cast<std::uint32_t*>(
      device->LockBuffer(m_Colours.m_hBuffer, 0, vertices * 4, platform::GPU_LOCK_DISCARD));
  auto* texcoords = static_cast<float*>(
      device->LockBuffer(m_TexCoords.m_hBuffer, 0, vertices * 8, platform::GPU_LOCK_DISCARD));
  auto* index = static_cast<std::uint16_t*>(
      device->LockBuffer(m_Indices.m_hBuffer, 0, indices * 2, platform::GPU_LOCK_DISCARD));
  const bool locked = positions && colours && texcoords && index;
  bool valid = locked;
  if (locked) {
    const QyPrimVertex* source = batch.GetVertices();
    for (std::uint32_t i = 0; i < vertices; ++i) {
      positions[i * 4 + 0] = source[i].x;
      positions[i * 4 + 1] = source[i].y;
      positions[i * 4 + 2] = source[i].z;
      positions[i * 4 + 3] = 1.0f;
      colours[i] = source[i].colour;
      texcoords[i * 2 + 0] = source[i].u;
      texcoords[i * 2 + 1] = source[i].v;
    }
    const std::uint32_t* from = batch.GetIndices();
    for (std::uint32_t i = 0; i < indices; ++i) {
      // An index past the batch's vertices would make the device read
      // outside the buffer: the batch is not drawn.
      if (from[i] >= vertices) {
        valid = false;
        break;
      }
      index[i] = static_cast<std::uint16_t>(from[i]);
    }
  }
  if (positions) device->UnlockBuffer(m_Positions.m_hBuffer);
  if (colours) device->UnlockBuffer(m_Colours.m_hBuffer);
  if (texcoords) device->UnlockBuffer(m_TexCoords.m_hBuffer);
  if (index) device->UnlockBuffer(m_Indices.m_hBuffer);
  if (!valid) return false;
  m_Streams.m_uiVertexCount = vertices;
  QyPrimitiveRun& run = m_Part.m_aGroups[0].m_aRuns[0];
  run.m_usType = static_cast<std::uint16_t>(batch.GetKind());
  run.m_usBaseVertex = 0;
  run.m_usMinIndex = 0;
  run.m_usVertexCount = static_cast<std::uint16_t>(vertices);
  run.m_usStartIndex = 0;
  run.m_usPrimitiveCount = static_cast<std::uint16_t>(primitiveCount);
  return true;
}

QyPrimManager* QyPrimManager::ms_pInstance = nullptr;

void QyPrimBatch::Commit(std::uint32_t indexCount, std::uint32_t vertexCount) {
  QY_ASSERT(indexCount <= m_uiIndexCapacity - m_uiIndexCount);
  QY_ASSERT(vertexCount <= m_uiVertexCapacity - m_uiVertexCount);
  m_uiIndexCount += indexCount;
  m_uiVertexCount += vertexCount;
}

void QyPrimBatch::Reserve(std::uint32_t indexCount, std::uint32_t vertexCount) {
  // Capacities grow by doubling so that many small reservations cost little.
  if (vertexCount > m_uiVertexCapacity - m_uiVertexCount) {
    std::uint32_t capacity = std::max<std::uint32_t>(64, m_uiVertexCapacity * 2);
    while (capacity - m_uiVertexCount < vertexCount) capacity *= 2;
    auto vertices = std::make_unique_for_overwrite<QyPrimVertex[]>(capacity);
    std::copy_n(m_pVertices.get(), m_uiVertexCount, vertices.get());
    m_pVertices = std::move(vertices);
    m_uiVertexCapacity = capacity;
  }
  if (indexCount > m_uiIndexCapacity - m_uiIndexCount) {
    std::uint32_t capacity = std::max<std::uint32_t>(64, m_uiIndexCapacity * 2);
    while (capacity - m_uiIndexCount < indexCount) capacity *= 2;
    auto indices = std::make_unique_for_overwrite<std::uint32_t[]>(capacity);
    std::copy_n(m_pIndices.get(), m_uiIndexCount, indices.get());
    m_pIndices = std::move(indices);
    m_uiIndexCapacity = capacity;
  }
}

QyPrimManager::QyPrimManager() {
  SetPriority(-600);
  QY_ASSERT(ms_pInstance == nullptr);
  ms_pInstance = this;
}

QyPrimManager::~QyPrimManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyPrimBatch* QyPrimManager::AddPrimitives(QyNodeBase* material, std::uint32_t kind, std::uint32_t indexCount,
                                          std::uint32_t vertexCount, std::uint32_t layer) {
  QyPrimBatch* batch = nullptr;
  for (auto& candidate : m_aBatches) {
    if (candidate->m_pMaterial == material && candidate->m_uiKind == kind && candidate->m_uiLayer == layer) {
      batch = candidate.get();
      break;
    }
  }
  if (!batch) {
    m_aBatches.push_back(std::make_unique<QyPrimBatch>());
    batch = m_aBatches.back().get();
    batch->m_pMaterial = material;
    batch->m_uiKind = kind;
    batch->m_uiLayer = layer;
  }
  batch->Reserve(indexCount, vertexCount);
  return batch;
}

void QyPrimManager::Flush() {
  for (auto& batch : m_aBatches) batch->Clear();
}

std::uint32_t QyPrimManager::PrimitiveCount(std::uint32_t kind, std::uint32_t indexCount) {
  switch (kind) {
    case QY_PRIM_POINTLIST:
      return indexCount;
    case QY_PRIM_LINELIST:
      return indexCount / 2;
    case QY_PRIM_LINESTRIP:
      return indexCount >= 2 ? indexCount - 1 : 0;
    case QY_PRIM_TRIANGLELIST:
      return indexCount / 3;
    case QY_PRIMITIVE_TRIANGLESTRIP:
    case QY_PRIM_TRIANGLEFAN:
      return indexCount >= 3 ? indexCount - 2 : 0;
    default:
      return 0;
  }
}

void QyPrimManager::Update() {
  m_auiGeometryUsed[QyFrameState::GetUpdateBufferIndex() & 1u] = 0;
  QyManagerBase::Update();
}

void QyPrimManager::Shutdown() {
  for (std::uint32_t frame = 0; frame < 2; ++frame) {
    m_aGeometry[frame].clear();
    m_auiGeometryUsed[frame] = 0;
  }
  QyManagerBase::Shutdown();
}

void QyPrimManager::FrameEnd() {
  QyWindowManager* manager = QyWindowManager::Find();
  QySgWindowBaseNode* window = manager ? manager->GetCurrentUpdateWindow() : nullptr;
  if (!window) return;
  const std::uint32_t u = QyFrameState::GetUpdateBufferIndex() & 1u;
  const QyCameraManager* cameras = QyCameraManager::Find();
  const QySgCameraNode* camera = cameras ? cameras->GetActiveCamera() : nullptr;
  QyMatrix44 wvp = m_mWorld;
  if (camera) wvp = QyMatrix44::Multiply(m_mWorld, camera->GetViewProjectionMatrix());
  for (const auto& batch : m_aBatches) {
    const std::uint32_t primitives = PrimitiveCount(batch->GetKind(), batch->GetIndexCount());
    if (primitives == 0 || primitives > 0xFFFF || batch->GetVertexCount() > kMaxIndexedVertices ||
        batch->GetLayer() >= QySgWindowBaseNode::LAYERS)
      continue;
    std::vector<std::unique_ptr<QyPrimGeometry>>& pool = m_aGeometry[u];
    if (m_auiGeometryUsed[u] == pool.size()) pool.push_back(std::make_unique<QyPrimGeometry>());
    QyPrimGeometry& geometry = *pool[m_auiGeometryUsed[u]];
    if (!geometry.Fill(*batch, primitives)) continue;
    ++m_auiGeometryUsed[u];
    QyDeferredSection section;
    section.m_RenderParams.Init();
    section.m_RenderParams.m_pMaterial.Reset(batch->GetMaterial());
    section.m_matWVP = wvp;
    section.m_matW = m_mWorld;
    section.m_pStreamSet = &geometry.m_Streams;
    section.m_pMeshPart = &geometry.m_Part;
    window->AddDeferredSection(batch->GetLayer(), section);
  }
}

int QyPrimManager::Init() {
  SetName("QyPrimManager");
  return 1;
}
