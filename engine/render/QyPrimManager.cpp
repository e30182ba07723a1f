#include "engine/render/QyPrimManager.h"

#include <algorithm>

#include "engine/common/QyFatal.h"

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

int QyPrimManager::Init() {
  SetName("QyPrimManager");
  return 1;
}
