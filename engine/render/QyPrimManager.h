#pragma once
// The primitive manager: geometry built anew every frame (debug shapes,
// screen fills, overlay text, post-effect quads) in shared chunks of vertex
// and index memory, grouped into batches and drawn with the frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodeBase.h"
#include "engine/core/QyNodePtr.h"
#include "engine/draw/QyMeshPart.h"

class QyDefMaterialNode;

/// Primitive types of a run (the draw executor's type numbers).
enum : std::uint32_t {
  QY_PRIM_POINTLIST = 0,
  QY_PRIM_LINELIST = 1,
  QY_PRIM_LINESTRIP = 2,
  QY_PRIM_TRIANGLELIST = 3,
  /// Triangles as one strip over the run's indices.
  QY_PRIMITIVE_TRIANGLESTRIP = 4,
  QY_PRIM_TRIANGLEFAN = 5,
};

/// Render layer of a request that names none.
inline constexpr std::uint32_t QY_PRIM_DEFAULT_LAYER = 3;

/// One vertex as a writer hands it over (`QyPrimReservation::SetVertex`):
/// position, packed ARGB colour, texture coordinates.
struct QyPrimVertex {
  float x;
  float y;
  float z;
  std::uint32_t colour;
  float u;
  float v;
};
static_assert(sizeof(QyPrimVertex) == 24);

/// The three kinds of chunk: their vertex layout.
enum class QyPrimChunkKind : std::uint32_t {
  /// Position (four floats) and packed colour.
  Coloured,
  /// As coloured, plus one set of texture coordinates.
  Textured,
  /// As coloured, plus two sets of texture coordinates.
  TwoUV,
};

/// A block of vertex and index memory of fixed capacity, written by requests
/// during a window's recording and uploaded to its device streams once in
/// the frame it was used. Pooled: it goes back to its pool's free list two
/// frames after use, when the frame that drew it is done.
class QyPrimChunk {
 public:
  /// Vertices and indices of every chunk.
  static constexpr std::uint32_t CAPACITY = 10000;

  explicit QyPrimChunk(QyPrimChunkKind kind);
  ~QyPrimChunk();
  QyPrimChunk(const QyPrimChunk&) = delete;
  QyPrimChunk& operator=(const QyPrimChunk&) = delete;

  QyPrimChunkKind GetKind() const { return m_Kind; }
  std::uint32_t GetVerticesUsed() const { return m_uiVerticesUsed; }
  std::uint32_t GetIndicesUsed() const { return m_uiIndicesUsed; }
  bool IsUploaded() const { return m_bUploaded; }
  /// Number of texture-coordinate sets (0, 1 or 2).
  std::uint32_t GetTexCoordSets() const;

  /// The memory of the whole chunk: four floats per position, one packed
  /// colour per vertex, two floats per texture coordinate (null for a set
  /// the kind lacks), 16-bit indices.
  float* Positions() { return m_pPositions.get(); }
  std::uint32_t* Colours() { return m_pColours.get(); }
  float* TexCoords(std::uint32_t set) { return set < 2 ? m_apTexCoords[set].get() : nullptr; }
  std::uint16_t* Indices() { return m_pIndices.get(); }
  const std::uint16_t* Indices() const { return m_pIndices.get(); }

  /// The streams the draw executor binds.
  const QyRenderStreamSet& GetStreams() const { return m_Streams; }

  /// Copies the used vertices and indices into the device streams and
  /// marks the chunk uploaded. False, with nothing to draw, without a
  /// device, when a lock fails, or when an index names a vertex past the
  /// used ones (the device would read what no request wrote).
  bool Upload();

  // Pool bookkeeping.
  QyPrimChunk* m_pPoolNext = nullptr;
  std::uint32_t m_uiAge = 0;
  /// Back to an empty chunk: nothing used, not uploaded, age 0.
  void ResetForPool();

 private:
  friend class QyPrimManager;
  QyPrimChunkKind m_Kind;
  std::uint32_t m_uiVerticesUsed = 0;
  std::uint32_t m_uiIndicesUsed = 0;
  bool m_bUploaded = false;
  std::unique_ptr<float[]> m_pPositions;
  std::unique_ptr<std::uint32_t[]> m_pColours;
  std::unique_ptr<float[]> m_apTexCoords[2];
  std::unique_ptr<std::uint16_t[]> m_pIndices;
  QyRenderStreamSet m_Streams;
  QyD3dRenderStream m_PositionStream;
  QyD3dRenderStream m_ColourStream;
  QyD3dRenderStream m_aTexCoordStreams[2];
  QyD3dIndexRenderStream m_IndexStream;
};

/// Consecutive requests of one render layer in one chunk, drawn as one
/// deferred section: its mesh part holds one primitive group whose runs
/// are the requests merged by material and primitive type. The kind word of
/// the mesh part carries the layer in bits 5-12. Pooled like the chunks.
class QyPrimBatch {
 public:
  explicit QyPrimBatch(std::uint32_t poolKind);

  QyPrimChunk* GetChunk() const { return m_pChunk; }
  std::uint32_t GetLayer() const { return (m_Part.m_usKind >> 5) & 0xFFu; }
  const QyMatrix44& GetWorldMatrix() const { return m_mWorld; }
  const QyMeshPart& GetMeshPart() const { return m_Part; }
  std::uint32_t GetRunCount() const { return static_cast<std::uint32_t>(m_Part.m_aGroups[0].m_aRuns.size()); }
  const QyPrimitiveRun& GetRun(std::uint32_t index) const { return m_Part.m_aGroups[0].m_aRuns[index]; }
  /// Sum of the runs' primitive counts.
  std::uint32_t GetPrimitiveCount() const;

  // Pool bookkeeping.
  QyPrimBatch* m_pPoolNext = nullptr;
  std::uint32_t m_uiAge = 0;
  /// Back to an empty batch: no chunk, no runs (their materials let go),
  /// layer 3.
  void ResetForPool();

 private:
  friend class QyPrimManager;
  void SetLayer(std::uint32_t layer);
  QyPrimitiveRun& Runs(std::uint32_t index) { return m_Part.m_aGroups[0].m_aRuns[index]; }
  QyMatrix44 m_mWorld;
  QyPrimChunk* m_pChunk = nullptr;
  QyMeshPart m_Part;
};

/// The room a request reserved: where the caller writes its vertices (from
/// the first vertex on) and its indices (from the first index on, each
/// index counted from the chunk's first vertex, which `SetIndex` adds).
/// Empty (false) when the request was refused.
struct QyPrimReservation {
  QyPrimChunk* m_pChunk = nullptr;
  QyPrimBatch* m_pBatch = nullptr;
  std::uint32_t m_uiRun = 0;
  std::uint16_t m_usFirstIndex = 0;
  std::uint16_t m_usFirstVertex = 0;
  std::uint32_t m_uiIndexCount = 0;
  std::uint32_t m_uiVertexCount = 0;

  // Where the request's first vertex and first index lie in the chunk's
  // memory (null for a texture set the chunk lacks), kept so that writing
  // a vertex reads nothing of the chunk.
  float* m_pPositions = nullptr;
  std::uint32_t* m_pColours = nullptr;
  float* m_apTexCoords[2] = {};
  std::uint16_t* m_pIndices = nullptr;

  explicit operator bool() const { return m_pChunk != nullptr; }

  /// Writes vertex `i` of the request (position with w 1, colour, and the
  /// coordinates into every texture set the chunk has).
  void SetVertex(std::uint32_t i, const QyPrimVertex& vertex) const {
    float* position = m_pPositions + i * 4;
    position[0] = vertex.x;
    position[1] = vertex.y;
    position[2] = vertex.z;
    position[3] = 1.0f;
    m_pColours[i] = vertex.colour;
    for (float* uv : m_apTexCoords) {
      if (uv) {
        uv[i * 2] = vertex.u;
        uv[i * 2 + 1] = vertex.v;
      }
    }
  }
  /// Writes index `i` of the request: `vertex` of the request.
  void SetIndex(std::uint32_t i, std::uint32_t vertex) const {
    m_pIndices[i] = static_cast<std::uint16_t>(m_usFirstVertex + vertex);
  }
};

/// Items of one type, recycled by frame: an item handed out goes on the
/// current frame's list and returns to the front of the free list at the
/// third frame step after (the frame that drew it is done by then). The free
/// list's tail ages one per step and is destroyed past `MAX_IDLE_FRAMES`, so
/// a pool grows to the largest frame seen and shrinks slowly.
template <typename T, typename Arg>
class QyPrimPool {
 public:
  static constexpr std::uint32_t MAX_IDLE_FRAMES = 600;

  explicit QyPrimPool(Arg makeArgument) : m_MakeArgument(makeArgument) {}
  ~QyPrimPool() { DestroyAll(); }
  QyPrimPool(const QyPrimPool&) = delete;
  QyPrimPool& operator=(const QyPrimPool&) = delete;

  /// An item from the free list's head, or a new one; age 0, on the
  /// current frame's list, and the pool's current item.
  T* Get();
  /// The item requests append to, or null.
  T* GetCurrent() const { return m_pCurrent; }
  void ForgetCurrent() { m_pCurrent = nullptr; }
  /// The frame step (see the class).
  void Recycle();
  /// Destroys every item.
  void DestroyAll();

  std::uint32_t GetTotalCount() const { return m_uiTotal; }
  std::uint32_t GetInUseCount() const { return m_uiInUse; }

 private:
  struct List {
    T* head = nullptr;
    T* tail = nullptr;
    std::uint32_t count = 0;
  };
  static void PushBack(List& list, T* item);

  Arg m_MakeArgument;
  std::uint32_t m_uiTotal = 0;
  std::uint32_t m_uiInUse = 0;
  List m_Free;
  /// The current frame's, the previous frame's and the one before.
  List m_aInUse[3];
  T* m_pCurrent = nullptr;
};

using QyPrimChunkPool = QyPrimPool<QyPrimChunk, QyPrimChunkKind>;
using QyPrimBatchPool = QyPrimPool<QyPrimBatch, std::uint32_t>;

/// Serves requests for per-frame geometry ("QyPrimManager").
///
/// A request reserves room in the current chunk of its kind and appends to
/// the current batch: a change of layer starts a new batch in the same
/// chunk, a chunk without room a new chunk and batch. Within a batch,
/// requests of the same material and type share a run; consecutive triangle
/// strips of one run are joined by two repeated indices (four degenerate
/// triangles). Line strips are never joined: the joining indices would draw
/// a line between the two strips. `BeginWindow` and `EndWindow` bracket a
/// window's recording; `EndWindow` turns every open batch into a deferred
/// section of its layer (`Render`). Chunks and batches come from pools
/// recycled every frame (`Update`), so a steady frame allocates nothing.
///
/// One static object, made by the engine's bootstrap. Main thread only.
class QyPrimManager : public QyManagerBase {
 public:
  /// State word of the manager's plain material.
  static constexpr std::uint32_t PLAIN_STATE_WORD = 0x841C61;

  QyPrimManager();
  ~QyPrimManager() override;

  /// The primitive manager, or null.
  static QyPrimManager* Find() { return ms_pInstance; }

  /// Names the manager "QyPrimManager"; 1.
  int Init() override;
  /// Looks up the three debug materials and makes the plain material; 1.
  int PostInit() override;
  /// Lets the three debug materials go, then the manager's pre-shutdown.
  void PreShutdown() override;
  /// Recycles every pool (see `QyPrimPool`).
  void Update() override;
  /// Empties every pool, then the manager shutdown.
  void Shutdown() override;

  /// Reserves `indexCount` indices and `vertexCount` vertices of a coloured
  /// chunk for primitives of `type` in `material` (a counted reference is
  /// kept by the run) and `layer`. A request of more than a chunk's capacity
  /// is refused: false, an empty reservation, one line on the debug output.
  bool AddColouredPrimitives(QyNodeBase* material, std::uint32_t type, std::uint32_t indexCount,
                             std::uint32_t vertexCount, QyPrimReservation& reservation,
                             std::uint32_t layer = QY_PRIM_DEFAULT_LAYER);
  /// As `AddColouredPrimitives` with a textured chunk.
  bool AddPrimitives(QyNodeBase* material, std::uint32_t type, std::uint32_t indexCount,
                     std::uint32_t vertexCount, QyPrimReservation& reservation,
                     std::uint32_t layer = QY_PRIM_DEFAULT_LAYER);
  /// As `AddColouredPrimitives` with a chunk of two texture sets.
  bool AddPrimitivesSecondPool(QyNodeBase* material, std::uint32_t type, std::uint32_t indexCount,
                               std::uint32_t vertexCount, QyPrimReservation& reservation,
                               std::uint32_t layer = QY_PRIM_DEFAULT_LAYER);
  /// Counts what the caller wrote into its reservation: `vertices` and
  /// `primitives` to the run, `vertices` and `indices` (-1: the reserved
  /// count) to the chunk; at most what was reserved.
  void CommitPrimitives(QyPrimReservation& reservation, std::uint32_t vertices, std::uint32_t primitives,
                        std::int32_t indices = -1);

  /// Start of a window's recording: the current items are forgotten and the
  /// open batches dropped (requests made outside a window are never drawn).
  void BeginWindow();
  /// End of a window's recording: as `BeginWindow`, then `Render`.
  void EndWindow();
  /// Turns every open batch into a deferred section of its layer in the
  /// window manager's current update window (nothing without one): the
  /// default render parameters with render flags 0x1 and 0x2 cleared and
  /// ambient (1, 1, 1, 1), the batch's mesh part over its chunk's streams
  /// (uploaded once per frame), world-view-projection = the batch's world
  /// matrix times the active camera's view-projection (the default
  /// camera's without one). Then the open-batch list is emptied.
  void Render() override;

  /// Forgets the current batches, so the next request starts a new batch
  /// with the world matrix then in force.
  void ForgetCurrentBatch();

  /// The world matrix of the batches opened from now on (identity at
  /// construction).
  const QyMatrix44& GetWorldMatrix() const { return m_mWorld; }
  void SetWorldMatrix(const QyMatrix44& world) { m_mWorld = world; }

  /// The manager's plain material (state word 0x841C61, no stages), made by
  /// `PostInit`; null before.
  QyDefMaterialNode* GetPlainMaterial() const;
  /// Sets texture stage `stage` of the plain material (none removes the
  /// stage's texture).
  void SetDefaultMaterialTexture(QyNodeBase* texture, std::uint32_t stage);
  /// "Qy_Material_Debug_Tex2D", "Qy_Material_Debug_2D",
  /// "Qy_Material_Debug_3D", or null when not found.
  QyNodeBase* GetDebugMaterialTex2D() const { return m_pMaterialTex2D.Get(); }
  QyNodeBase* GetDebugMaterial2D() const { return m_pMaterial2D.Get(); }
  QyNodeBase* GetDebugMaterial3D() const { return m_pMaterial3D.Get(); }

  /// The open batches in the order opened.
  std::uint32_t GetOpenBatchCount() const { return static_cast<std::uint32_t>(m_aOpenBatches.size()); }
  const QyPrimBatch& GetOpenBatch(std::uint32_t index) const { return *m_aOpenBatches[index]; }
  /// The pools, for their counts.
  const QyPrimChunkPool& GetChunkPool(QyPrimChunkKind kind) const;
  const QyPrimBatchPool& GetBatchPool(std::uint32_t poolKind) const { return m_aBatchPools[poolKind & 1u]; }

  /// The primitives a run of `type` draws with `indexCount` indices (0 for
  /// an unknown type).
  static std::uint32_t PrimitiveCount(std::uint32_t type, std::uint32_t indexCount);

 private:
  bool Request(QyPrimChunkKind kind, QyNodeBase* material, std::uint32_t type, std::uint32_t indexCount,
               std::uint32_t vertexCount, QyPrimReservation& reservation, std::uint32_t layer);
  void OpenBatch(QyPrimBatch* batch, QyPrimChunk* chunk, std::uint32_t layer);
  QyPrimChunkPool& ChunkPool(QyPrimChunkKind kind);
  void ForgetCurrentItems();

  static QyPrimManager* ms_pInstance;
  QyNodePtr m_pMaterialTex2D;
  QyNodePtr m_pMaterial2D;
  QyNodePtr m_pMaterial3D;
  QyPrimChunkPool m_aChunkPools[3] = {QyPrimChunkPool(QyPrimChunkKind::Coloured),
                                      QyPrimChunkPool(QyPrimChunkKind::Textured),
                                      QyPrimChunkPool(QyPrimChunkKind::TwoUV)};
  /// Batches of coloured requests (0) and of textured ones (1).
  QyPrimBatchPool m_aBatchPools[2] = {QyPrimBatchPool(0), QyPrimBatchPool(1)};
  std::vector<QyPrimBatch*> m_aOpenBatches;
  QyNodePtr m_pPlainMaterial;
  QyMatrix44 m_mWorld;
  std::uint32_t m_uiReservationOpen = 0;
};

// --- QyPrimPool -----------------------------------------------------------------------------

template <typename T, typename Arg>
void QyPrimPool<T, Arg>::PushBack(List& list, T* item) {
  item->m_pPoolNext = nullptr;
  if (list.tail) {
    list.tail->m_pPoolNext = item;
  } else {
    list.head = item;
  }
  list.tail = item;
  ++list.count;
}

template <typename T, typename Arg>
T* QyPrimPool<T, Arg>::Get() {
  T* item = m_Free.head;
  if (item) {
    m_Free.head = item->m_pPoolNext;
    if (!m_Free.head) m_Free.tail = nullptr;
    --m_Free.count;
  } else {
    item = new T(m_MakeArgument);
    ++m_uiTotal;
  }
  item->m_uiAge = 0;
  ++m_uiInUse;
  PushBack(m_aInUse[0], item);
  m_pCurrent = item;
  return item;
}

template <typename T, typename Arg>
void QyPrimPool<T, Arg>::Recycle() {
  m_pCurrent = nullptr;
  List& oldest = m_aInUse[2];
  if (oldest.head) {
    for (T* item = oldest.head; item; item = item->m_pPoolNext) item->ResetForPool();
    oldest.tail->m_pPoolNext = m_Free.head;
    m_Free.head = oldest.head;
    if (!m_Free.tail) m_Free.tail = oldest.tail;
    m_Free.count += oldest.count;
    m_uiInUse -= oldest.count;
  }
  m_aInUse[2] = m_aInUse[1];
  m_aInUse[1] = m_aInUse[0];
  m_aInUse[0] = List{};
  T* tail = m_Free.tail;
  if (!tail || ++tail->m_uiAge <= MAX_IDLE_FRAMES) return;
  // The free list is singly linked: find the tail's predecessor.
  T* previous = nullptr;
  for (T* item = m_Free.head; item && item != tail; item = item->m_pPoolNext) previous = item;
  if (previous) {
    previous->m_pPoolNext = nullptr;
  } else {
    m_Free.head = nullptr;
  }
  m_Free.tail = previous;
  --m_Free.count;
  --m_uiTotal;
  delete tail;
}

template <typename T, typename Arg>
void QyPrimPool<T, Arg>::DestroyAll() {
  for (List* list : {&m_Free, &m_aInUse[0], &m_aInUse[1], &m_aInUse[2]}) {
    T* item = list->head;
    while (item) {
      T* next = item->m_pPoolNext;
      delete item;
      item = next;
    }
    *list = List{};
  }
  m_pCurrent = nullptr;
  m_uiTotal = 0;
  m_uiInUse = 0;
}
