#pragma once
// The primitive manager: batches of vertices and indices that the renderer
// draws with the frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodeBase.h"
#include "engine/render/QyMeshPart.h"

/// Primitive kinds of a batch: the primitive-run type numbers. (The debug
/// manager's own kind constants number its shapes differently.)
enum : std::uint32_t {
  QY_PRIM_POINTLIST = 0,
  QY_PRIM_LINELIST = 1,
  QY_PRIM_LINESTRIP = 2,
  QY_PRIM_TRIANGLELIST = 3,
  /// Triangles as one strip over the batch's indices.
  QY_PRIMITIVE_TRIANGLESTRIP = 4,
  QY_PRIM_TRIANGLEFAN = 5,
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

/// The device geometry one batch became for one frame: a mesh part of one
/// run over position, colour and texture-coordinate streams and 16-bit
/// indices, in dynamic buffers of the default pool (released and re-made
/// around a device reset and rewritten every frame).
struct QyPrimGeometry {
  QyPrimGeometry();
  ~QyPrimGeometry();
  QyPrimGeometry(const QyPrimGeometry&) = delete;
  QyPrimGeometry& operator=(const QyPrimGeometry&) = delete;

  /// Writes the batch into the buffers (grown when too small) and sets the
  /// run; false, with nothing to draw, when a buffer is missing or a lock
  /// fails.
  bool Fill(const QyPrimBatch& batch, std::uint32_t primitiveCount);

  QyMeshPart m_Part;
  QyRenderStreamSet m_Streams;
  QyD3dRenderStream m_Positions;
  QyD3dRenderStream m_Colours;
  QyD3dRenderStream m_TexCoords;
  QyD3dIndexRenderStream m_Indices;
};

/// Keeps the frame's primitive batches, one per material, kind and layer.
///
/// A window's recording forgets the open batches at its start and turns
/// each filled batch into a deferred section of its layer at its end
/// (`FrameEnd`); the geometry of those sections stays in buffers of the
/// recording frame index until that frame has been drawn. At most one
/// exists at a time. Main thread only.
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
  /// Frame end of a window's recording: every batch holding indices becomes
  /// a deferred section of its layer in the window being recorded (the
  /// window manager's current update window), drawn with the batch's
  /// material through the current world matrix and the active camera. A
  /// batch beyond 16-bit indexing, or of an unknown kind, is left out. The
  /// batches stay readable until the next frame start.
  void FrameEnd();
  /// A new frame's recording reuses the geometry of its frame index.
  void Update() override;
  /// Lets the geometry's device buffers go, then the manager shutdown.
  void Shutdown() override;

  /// The world matrix of the primitives added (identity by default).
  const QyMatrix44& GetWorldMatrix() const { return m_mWorld; }
  void SetWorldMatrix(const QyMatrix44& world) { m_mWorld = world; }

  /// The primitives a batch of `kind` draws with `indexCount` indices (0 for
  /// an unknown kind).
  static std::uint32_t PrimitiveCount(std::uint32_t kind, std::uint32_t indexCount);
  /// The geometry slots used in frame index `frame` so far.
  std::uint32_t GetGeometryUsed(std::uint32_t frame) const { return m_auiGeometryUsed[frame & 1u]; }

 private:
  static QyPrimManager* ms_pInstance;
  std::vector<std::unique_ptr<QyPrimBatch>> m_aBatches;
  std::vector<std::unique_ptr<QyPrimGeometry>> m_aGeometry[2];
  std::uint32_t m_auiGeometryUsed[2] = {};
  QyMatrix44 m_mWorld;
};
