#pragma once
// The primitive manager: batches of vertices and indices that the renderer
// draws with the frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodeBase.h"

/// Primitive kinds of a batch.
enum : std::uint32_t {
  /// Triangles as one strip over the batch's indices.
  QY_PRIMITIVE_TRIANGLESTRIP = 4,
};

/// One vertex of a primitive batch: position, packed ARGB colour, texture
/// coordinates.
struct QyPrimVertex {
  float x;
  float y;
  float z;
  std::uint32_t colour;
  float u;
  float v;
};

/// The vertices and indices queued for one material, primitive kind and
/// render layer. `AddPrimitives` reserves room behind the used part; the
/// caller writes from `FreeVertices` and `FreeIndices` on and then raises the
/// counts by what it used (`Commit`). The batch keeps its material without a
/// reference: whoever queues with a material keeps it alive until the flush.
class QyPrimBatch {
 public:
  QyNodeBase* GetMaterial() const { return m_pMaterial; }
  std::uint32_t GetKind() const { return m_uiKind; }
  std::uint32_t GetLayer() const { return m_uiLayer; }
  std::uint32_t GetVertexCount() const { return m_uiVertexCount; }
  std::uint32_t GetIndexCount() const { return m_uiIndexCount; }
  const QyPrimVertex* GetVertices() const { return m_pVertices.get(); }
  const std::uint32_t* GetIndices() const { return m_pIndices.get(); }

  /// The first free vertex and index; room for what the last
  /// `AddPrimitives` reserved.
  QyPrimVertex* FreeVertices() { return m_pVertices.get() + m_uiVertexCount; }
  std::uint32_t* FreeIndices() { return m_pIndices.get() + m_uiIndexCount; }
  /// Raises the counts by what the caller filled (at most what it reserved).
  void Commit(std::uint32_t indexCount, std::uint32_t vertexCount);
  /// Forgets every vertex and index; the room stays.
  void Clear() {
    m_uiVertexCount = 0;
    m_uiIndexCount = 0;
  }

 private:
  friend class QyPrimManager;
  void Reserve(std::uint32_t indexCount, std::uint32_t vertexCount);

  QyNodeBase* m_pMaterial = nullptr;
  std::uint32_t m_uiKind = 0;
  std::uint32_t m_uiLayer = 0;
  std::uint32_t m_uiVertexCount = 0;
  std::uint32_t m_uiIndexCount = 0;
  std::uint32_t m_uiVertexCapacity = 0;
  std::uint32_t m_uiIndexCapacity = 0;
  std::unique_ptr<QyPrimVertex[]> m_pVertices;
  std::unique_ptr<std::uint32_t[]> m_pIndices;
};

/// Keeps the frame's primitive batches, one per material, kind and layer.
///
/// Until the renderer draws them, the batches only collect (tests read
/// them) until `Flush` empties them. At most one exists at a time. Main
/// thread only.
class QyPrimManager : public QyManagerBase {
 public:
  QyPrimManager();
  ~QyPrimManager() override;

  /// The primitive manager, or null.
  static QyPrimManager* Find() { return ms_pInstance; }

  /// Names the manager "QyPrimManager"; 1.
  int Init() override;

  /// Reserves room for `indexCount` indices and `vertexCount` vertices in
  /// the batch of `material`, `kind` and `layer` (made when there is none)
  /// and returns it; the room starts at its free vertex and index.
  QyPrimBatch* AddPrimitives(QyNodeBase* material, std::uint32_t kind, std::uint32_t indexCount,
                             std::uint32_t vertexCount, std::uint32_t layer);

  /// The batches, in the order they were first used.
  std::uint32_t GetBatchCount() const { return static_cast<std::uint32_t>(m_aBatches.size()); }
  QyPrimBatch& GetBatch(std::uint32_t index) { return *m_aBatches[index]; }
  /// Drops everything queued (every batch emptied).
  void Flush();
  /// Frame start of a window's recording: the open batches are forgotten.
  void FrameStart() { Flush(); }
  /// Frame end of a window's recording. The batches stay readable until the
  /// next frame start; turning them into deferred sections belongs to the
  /// primitive renderer.
  void FrameEnd() {}

 private:
  static QyPrimManager* ms_pInstance;
  std::vector<std::unique_ptr<QyPrimBatch>> m_aBatches;
};
