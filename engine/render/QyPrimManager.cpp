/*
 * Gathers small primitive requests into shared chunks of vertices and indices, and turns them into
 * deferred sections of the window being updated. A caller reserves room, writes through the
 * returned pointers and commits before reserving again, because each reservation starts at the
 * chunk's committed counts. A batch ties runs of primitives to one chunk, one layer and one world
 * matrix. BeginWindow and EndWindow bracket a window's requests; Render then uploads the chunks
 * and submits the batches. Update steps the pools that lend out both.
 */
#include "engine/render/QyPrimManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/common/QyDebugLine.h"
#include "engine/common/QyMatrixBits.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDeferredSection.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"

namespace {

constexpr std::uint32_t kCapacity = QyPrimChunk::CAPACITY;
// Render flags a primitive section clears in the default parameters.
constexpr std::uint32_t kClearedRenderFlags = 0x3;

void DescribeStream(QyD3dRenderStream& holder, std::uint32_t length) {
  holder.m_uiUsage = platform::GPU_USAGE_DYNAMIC | platform::GPU_USAGE_WRITEONLY;
  holder.m_Pool = platform::GpuPool::Default;
  holder.m_uiDynamic = 1;
  holder.m_uiLength = length;
  // The holder is registered by address, so it must not move afterwards. Create comes last because
  // it has only the fields set above to go by.
  QyRenderStreamRegistry::Get().Add(&holder);
  holder.Create();
}

// Copies `bytes` from `source` into the whole-buffer lock of `holder`.
bool Fill(platform::GpuDevice& device, QyD3dRenderStream& holder, const void* source, std::uint32_t bytes) {
  // Nothing to copy counts as success, so an empty stream does not fail the whole upload.
  if (bytes == 0) return true;
  // A buffer that is missing by now gets another chance here; if it still cannot be made, the
  // upload fails.
  if (!holder.m_hBuffer) holder.Create();
  if (!holder.m_hBuffer) return false;
  // Discarding lets the driver supply fresh memory instead of waiting for draws that use the old
  // contents. Those contents are lost, so the copy must cover everything in use.
  void* target = device.LockBuffer(holder.m_hBuffer, 0, bytes, platform::GPU_LOCK_DISCARD);
  if (!target) return false;
  std::memcpy(target, source, bytes);
  device.UnlockBuffer(holder.m_hBuffer);
  return true;
}

bool IsStrip(std::uint32_t type) {
  return type == QY_PRIM_LINESTRIP || type == QY_PRIMITIVE_TRIANGLESTRIP;
}

}  // namespace

// --- QyPrimChunk ------------------------------------------------------------------------------

QyPrimChunk::QyPrimChunk(QyPrimChunkKind kind)
    : m_Kind(kind),
      m_pPositions(std::make_unique<float[]>(kCapacity * 4)),
      m_pColours(std::make_unique<std::uint32_t[]>(kCapacity)),
      m_pIndices(std::make_unique<std::uint16_t[]>(kCapacity)) {
  // Sizes are in bytes per element: 16 for a position of four floats, 4 for a colour, 2 for an
  // index and, below, 8 for a texture coordinate pair.
  DescribeStream(m_PositionStream, kCapacity * 16);
  DescribeStream(m_ColourStream, kCapacity * 4);
  DescribeStream(m_IndexStream, kCapacity * 2);
  // The stream set points at members of this object, so a chunk must stay at its address for as
  // long as it is used.
  m_Streams.m_aSets[QyRenderStreamSet::POSITION].push_back(&m_PositionStream);
  m_Streams.m_aSets[QyRenderStreamSet::COLOUR].push_back(&m_ColourStream);
  for (std::uint32_t set = 0; set < GetTexCoordSets(); ++set) {
    m_apTexCoords[set] = std::make_unique<float[]>(kCapacity * 2);
    DescribeStream(m_aTexCoordStreams[set], kCapacity * 8);
    m_Streams.m_aSets[QyRenderStreamSet::TEXCOORD].push_back(&m_aTexCoordStreams[set]);
  }
  m_Streams.m_aIndexSets.push_back(&m_IndexStream);
}

QyPrimChunk::~QyPrimChunk() = default;

std::uint32_t QyPrimChunk::GetTexCoordSets() const {
  // There is no default case, so a compiler can warn when a kind is added without its number of
  // sets.
  switch (m_Kind) {
    case QyPrimChunkKind::Textured:
      return 1;
    case QyPrimChunkKind::TwoUV:
      return 2;
    case QyPrimChunkKind::Coloured:
      break;
  }
  return 0;
}

// The arrays keep their old contents. That is harmless because writing restarts at element 0 and
// only the used part is uploaded.
void QyPrimChunk::ResetForPool() {
  m_uiVerticesUsed = 0;
  m_uiIndicesUsed = 0;
  m_uiAge = 0;
  m_bUploaded = false;
}

bool QyPrimChunk::Upload() {
  platform::GpuDevice* device = QyDeviceState::Get().GetDevice();
  if (!device) return false;
  const std::uint16_t* index = m_pIndices.get();
  const std::uint16_t* end = index + m_uiIndicesUsed;
  // One index at or past the committed vertices rejects the whole chunk: with 4 vertices, index 4
  // fails. It would otherwise make the device read vertices that were not uploaded.
  if (std::any_of(index, end, [this](std::uint16_t i) { return i >= m_uiVerticesUsed; })) return false;
  const std::uint32_t n = m_uiVerticesUsed;
  // The first failed fill stops the rest and leaves m_bUploaded false, so a later batch on the
  // same chunk tries again.
  bool filled = Fill(*device, m_PositionStream, m_pPositions.get(), n * 16) &&
                Fill(*device, m_ColourStream, m_pColours.get(), n * 4) &&
                Fill(*device, m_IndexStream, m_pIndices.get(), m_uiIndicesUsed * 2);
  for (std::uint32_t set = 0; filled && set < GetTexCoordSets(); ++set)
    filled = Fill(*device, m_aTexCoordStreams[set], m_apTexCoords[set].get(), n * 8);
  if (!filled) return false;
  m_Streams.m_uiVertexCount = n;
  m_bUploaded = true;
  return true;
}

// --- QyPrimBatch ------------------------------------------------------------------------------

QyPrimBatch::QyPrimBatch(std::uint32_t /*poolKind*/) {
  // The one group is made here and kept for good; other code indexes group 0 without checking.
  m_Part.m_aGroups.resize(1);
  m_Part.m_aGroups[0].m_ucFlags = 1;
  SetLayer(QY_PRIM_DEFAULT_LAYER);
}

void QyPrimBatch::SetLayer(std::uint32_t layer) {
  // The layer occupies bits 5 to 12 and the other bits are preserved. Layer 3 is stored as 0x60; a
  // value above 255 loses its high bits, so 256 would become 0.
  m_Part.m_usKind = static_cast<std::uint16_t>((m_Part.m_usKind & ~0x1FE0u) | ((layer & 0xFFu) << 5));
}

std::uint32_t QyPrimBatch::GetPrimitiveCount() const {
  std::uint32_t total = 0;
  for (const QyPrimitiveRun& run : m_Part.m_aGroups[0].m_aRuns) total += run.m_usPrimitiveCount;
  return total;
}

void QyPrimBatch::ResetForPool() {
  // A null chunk is how Request recognises a batch that has not been opened yet.
  m_pChunk = nullptr;
  // The vector keeps its room, so a recycled batch allocates nothing.
  m_Part.m_aGroups[0].m_aRuns.clear();
  SetLayer(QY_PRIM_DEFAULT_LAYER);
  m_uiAge = 0;
}

// --- QyPrimManager ----------------------------------------------------------------------------

QyPrimManager* QyPrimManager::ms_pInstance = nullptr;

QyPrimManager::QyPrimManager() {
  SetPriority(-600);
  QY_ASSERT(ms_pInstance == nullptr);
  ms_pInstance = this;
  // Clearing the list keeps this room, so windows with up to 64 batches cause no allocation.
  m_aOpenBatches.reserve(64);
}

QyPrimManager::~QyPrimManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

int QyPrimManager::Init() {
  SetName("QyPrimManager");
  return 1;
}

int QyPrimManager::PostInit() {
  // Without a material manager the three debug handles simply stay empty.
  if (QyMaterialManagerBase* materials = QyMaterialManagerBase::Find()) {
    m_pMaterialTex2D = materials->FindDefByName("Qy_Material_Debug_Tex2D");
    m_pMaterial2D = materials->FindDefByName("Qy_Material_Debug_2D");
    m_pMaterial3D = materials->FindDefByName("Qy_Material_Debug_3D");
  }
  // Made only once, so running this again keeps the material and any texture set on it.
  if (!m_pPlainMaterial) {
    auto* plain = new QyDefMaterialNode;
    m_pPlainMaterial.Reset(plain);
    plain->SetRenderStateWord(PLAIN_STATE_WORD);
    plain->ClearStages();
  }
  return 1;
}

void QyPrimManager::PreShutdown() {
  // Materials found through the material manager are let go in this earlier phase; the plain one
  // made here stays until Shutdown.
  m_pMaterialTex2D.Release();
  m_pMaterial2D.Release();
  m_pMaterial3D.Release();
  QyManagerBase::PreShutdown();
}

void QyPrimManager::Update() {
  // Deferred sections point into batches and chunks, so the pools should be stepped once per
  // frame: extra steps would take items back sooner.
  for (QyPrimChunkPool& pool : m_aChunkPools) pool.Recycle();
  for (QyPrimBatchPool& pool : m_aBatchPools) pool.Recycle();
  QyManagerBase::Update();
}

void QyPrimManager::Shutdown() {
  // The open list holds bare pointers into the batch pools, so it is emptied before they are
  // destroyed. Batches go before the chunks they point to.
  m_aOpenBatches.clear();
  for (QyPrimBatchPool& pool : m_aBatchPools) pool.DestroyAll();
  for (QyPrimChunkPool& pool : m_aChunkPools) pool.DestroyAll();
  m_pPlainMaterial.Release();
  QyManagerBase::Shutdown();
}

QyDefMaterialNode* QyPrimManager::GetPlainMaterial() const {
  return static_cast<QyDefMaterialNode*>(m_pPlainMaterial.Get());
}

void QyPrimManager::SetDefaultMaterialTexture(QyNodeBase* texture, std::uint32_t stage) {
  // Before PostInit and after Shutdown there is no plain material, and the call does nothing.
  if (QyDefMaterialNode* plain = GetPlainMaterial()) plain->SetTextureStage(texture, stage);
}

QyPrimChunkPool& QyPrimManager::ChunkPool(QyPrimChunkKind kind) {
  // The remainder keeps even an out-of-range kind inside the array of three pools.
  return m_aChunkPools[static_cast<std::uint32_t>(kind) % 3u];
}

const QyPrimChunkPool& QyPrimManager::GetChunkPool(QyPrimChunkKind kind) const {
  return m_aChunkPools[static_cast<std::uint32_t>(kind) % 3u];
}

bool QyPrimManager::AddColouredPrimitives(QyNodeBase* material, std::uint32_t type, std::uint32_t indexCount,
                                          std::uint32_t vertexCount, QyPrimReservation& reservation,
                                          std::uint32_t layer) {
  // The three public request forms differ only in the chunk kind they pass, and so in texture
  // coordinate sets: none here, then one, then two.
  return Request(QyPrimChunkKind::Coloured, material, type, indexCount, vertexCount, reservation, layer);
}

bool QyPrimManager::AddPrimitives(QyNodeBase* material, std::uint32_t type, std::uint32_t indexCount,
                                  std::uint32_t vertexCount, QyPrimReservation& reservation,
                                  std::uint32_t layer) {
  return Request(QyPrimChunkKind::Textured, material, type, indexCount, vertexCount, reservation, layer);
}

bool QyPrimManager::AddPrimitivesSecondPool(QyNodeBase* material, std::uint32_t type,
                                            std::uint32_t indexCount, std::uint32_t vertexCount,
                                            QyPrimReservation& reservation, std::uint32_t layer) {
  return Request(QyPrimChunkKind::TwoUV, material, type, indexCount, vertexCount, reservation, layer);
}

void QyPrimManager::OpenBatch(QyPrimBatch* batch, QyPrimChunk* chunk, std::uint32_t layer) {
  batch->SetLayer(layer);
  batch->m_pChunk = chunk;
  // The matrix is copied when the batch opens, so changing m_mWorld later does not affect it.
  // ForgetCurrentBatch makes the next request open a batch with the new one.
  batch->m_mWorld = m_mWorld;
  m_aOpenBatches.push_back(batch);
}

bool QyPrimManager::Request(QyPrimChunkKind kind, QyNodeBase* material, std::uint32_t type,
                            std::uint32_t indexCount, std::uint32_t vertexCount,
                            QyPrimReservation& reservation, std::uint32_t layer) {
  // Cleared first, so a refused request leaves an empty reservation that CommitPrimitives ignores.
  reservation = QyPrimReservation{};
  // No chunk can hold more than its capacity: refuse before anything is
  // touched, so the caller writes and draws nothing.
  if (indexCount > kCapacity || vertexCount > kCapacity) {
    char line[160];
    std::snprintf(
        line, sizeof line,
        "QyPrimManager: a request for %u indices and %u vertices exceeds a chunk of %u; not drawn\n",
        indexCount, vertexCount, kCapacity);
    QyDebugLine(line);
    return false;
  }
  m_uiReservationOpen = 1;
  QyPrimChunkPool& chunks = ChunkPool(kind);
  // Coloured requests have their own batch pool, while both textured kinds share the second.
  QyPrimBatchPool& batches = m_aBatchPools[kind == QyPrimChunkKind::Coloured ? 0 : 1];
  QyPrimChunk* chunk = chunks.GetCurrent();
  if (!chunk) chunk = chunks.Get();
  QyPrimBatch* batch = batches.GetCurrent();
  if (!batch) batch = batches.Get();

  // A batch continues only over the chunk this request writes to (a batch of
  // the textured pool may hold a chunk of the other textured kind).
  const bool sameChunk = batch->m_pChunk == chunk;
  const bool layerDiffers = batch->GetLayer() != layer;
  // Stays null when the request cannot continue this batch, which also rules out a join.
  const QyPrimitiveRun* last = sameChunk && !layerDiffers && batch->GetRunCount() > 0
                                   ? &batch->GetRun(batch->GetRunCount() - 1)
                                   : nullptr;
  // Triangle strips of one material join; line strips never do.
  const bool joins = last && type == QY_PRIMITIVE_TRIANGLESTRIP && last->m_usType == type &&
                     last->m_pMaterial.Get() == material && chunk->m_uiIndicesUsed > 0;
  // The textured kinds always keep room for the join; a coloured request
  // counts it when it joins, so a join at a chunk's end stays inside it.
  const std::uint32_t joinRoom = (kind != QyPrimChunkKind::Coloured || joins) ? 2u : 0u;
  // An empty chunk never counts as full, so a request for exactly the capacity still fits in a
  // fresh one.
  const bool empty = chunk->m_uiIndicesUsed == 0 && chunk->m_uiVerticesUsed == 0;
  // Reaching the capacity already counts as full. With 10 indices left, a textured request for 8
  // plus 2 for the join moves to a new chunk.
  const bool full = !empty && (chunk->m_uiIndicesUsed + indexCount + joinRoom >= kCapacity ||
                               chunk->m_uiVerticesUsed + vertexCount >= kCapacity);

  bool joined = false;
  if (full) {
    chunk = chunks.Get();
    // A batch draws from one chunk only, so an opened one cannot follow to the new chunk; one that
    // was never opened is used as it is.
    if (batch->m_pChunk) batch = batches.Get();
    OpenBatch(batch, chunk, layer);
  } else if (!batch->m_pChunk) {
    OpenBatch(batch, chunk, layer);
  } else if (!sameChunk || layerDiffers) {
    // Only the batch is replaced; the chunk still has room and goes on being filled.
    batch = batches.Get();
    OpenBatch(batch, chunk, layer);
  } else {
    // Only on this path do the chunk, the layer and the run all carry over, so a join is decided
    // here.
    joined = joins;
  }

  std::vector<QyPrimitiveRun>& runs = batch->m_Part.m_aGroups[0].m_aRuns;
  if (joined) {
    QyPrimitiveRun& run = runs.back();
    std::uint16_t* indices = chunk->Indices();
    // Repeats the last index and adds the first new vertex, which links the strips by triangles of
    // no area. Strip 4 5 6 7 followed by 8 9 10 11 becomes 4 5 6 7 7 8 8 9 10 11: 8 triangles, of
    // which 4 are the link. The caller's strip must begin with its first reserved vertex.
    indices[chunk->m_uiIndicesUsed] = indices[chunk->m_uiIndicesUsed - 1];
    indices[chunk->m_uiIndicesUsed + 1] = static_cast<std::uint16_t>(chunk->m_uiVerticesUsed);
    chunk->m_uiIndicesUsed += 2;
    // Counts the four linking triangles only; the new strip's own are added at commit.
    run.m_usPrimitiveCount = static_cast<std::uint16_t>(run.m_usPrimitiveCount + 4);
  } else if (runs.empty() || runs.back().m_pMaterial.Get() != material || runs.back().m_usType != type ||
             IsStrip(type)) {
    // A strip that did not join starts its own run: two strips in one run
    // without the joining indices would draw across from one to the other.
    QyPrimitiveRun& run = runs.emplace_back();
    run.m_usType = static_cast<std::uint16_t>(type);
    // Indices count from the start of the chunk, so callers offset theirs by m_usFirstVertex: with
    // a first vertex of 100, a triangle is written as 100 101 102.
    run.m_usBaseVertex = 0;
    run.m_usStartIndex = static_cast<std::uint16_t>(chunk->m_uiIndicesUsed);
    run.m_usMinIndex = static_cast<std::uint16_t>(chunk->m_uiVerticesUsed);
    // Both counts grow only at commit, so a reservation that is never committed adds nothing to
    // draw.
    run.m_usVertexCount = 0;
    run.m_usPrimitiveCount = 0;
    run.m_pMaterial.Reset(material);
  }

  reservation.m_pChunk = chunk;
  reservation.m_pBatch = batch;
  // Kept as a position, not a pointer, because the vector may move its runs when it grows.
  reservation.m_uiRun = static_cast<std::uint32_t>(runs.size() - 1);
  // Read after any join, so the caller's indices land behind the linking pair.
  reservation.m_usFirstIndex = static_cast<std::uint16_t>(chunk->m_uiIndicesUsed);
  reservation.m_usFirstVertex = static_cast<std::uint16_t>(chunk->m_uiVerticesUsed);
  reservation.m_uiIndexCount = indexCount;
  reservation.m_uiVertexCount = vertexCount;
  reservation.m_pPositions = chunk->Positions() + chunk->m_uiVerticesUsed * 4;
  reservation.m_pColours = chunk->Colours() + chunk->m_uiVerticesUsed;
  for (std::uint32_t set = 0; set < 2; ++set) {
    // Chunk kinds without this coordinate set give null, which the caller must check before
    // writing.
    float* uv = chunk->TexCoords(set);
    reservation.m_apTexCoords[set] = uv ? uv + chunk->m_uiVerticesUsed * 2 : nullptr;
  }
  reservation.m_pIndices = chunk->Indices() + chunk->m_uiIndicesUsed;
  return true;
}

void QyPrimManager::CommitPrimitives(QyPrimReservation& reservation, std::uint32_t vertices,
                                     std::uint32_t primitives, std::int32_t indices) {
  // The open mark is dropped even for an empty reservation.
  m_uiReservationOpen = 0;
  if (!reservation) return;
  QyPrimChunk& chunk = *reservation.m_pChunk;
  // A commit never counts more than was reserved, so the chunk's counts stay
  // inside its memory whatever the caller claims.
  const std::uint32_t v = std::min(vertices, reservation.m_uiVertexCount);
  // A negative count means all reserved indices. With 6 reserved, -1 and 9 both commit 6, while 4
  // commits 4.
  const std::uint32_t i = indices < 0
                              ? reservation.m_uiIndexCount
                              : std::min(static_cast<std::uint32_t>(indices), reservation.m_uiIndexCount);
  QyPrimitiveRun& run = reservation.m_pBatch->Runs(reservation.m_uiRun);
  run.m_usVertexCount = static_cast<std::uint16_t>(run.m_usVertexCount + v);
  run.m_usPrimitiveCount = static_cast<std::uint16_t>(run.m_usPrimitiveCount + primitives);
  // Advancing the chunk's counts is what moves the next reservation past this data; room reserved
  // but not committed is reused.
  chunk.m_uiVerticesUsed += v;
  chunk.m_uiIndicesUsed += i;
  // Emptied so that committing the same reservation twice counts it once.
  reservation = QyPrimReservation{};
}

void QyPrimManager::ForgetCurrentItems() {
  // The pools merely stop offering their current items, so the next request takes new ones.
  for (QyPrimChunkPool& pool : m_aChunkPools) pool.ForgetCurrent();
  for (QyPrimBatchPool& pool : m_aBatchPools) pool.ForgetCurrent();
}

void QyPrimManager::ForgetCurrentBatch() {
  // The chunk stays current, so the next request opens a new batch over the same chunk.
  for (QyPrimBatchPool& pool : m_aBatchPools) pool.ForgetCurrent();
}

void QyPrimManager::BeginWindow() {
  ForgetCurrentItems();
  // Batches opened before the window began are dropped without being drawn.
  m_aOpenBatches.clear();
}

void QyPrimManager::EndWindow() {
  // Must come before Render: data added to a chunk after its upload would not reach the device,
  // since an uploaded chunk is not filled again.
  ForgetCurrentItems();
  Render();
}

void QyPrimManager::Render() {
  QyWindowManager* manager = QyWindowManager::Find();
  QySgWindowBaseNode* window = manager ? manager->GetCurrentUpdateWindow() : nullptr;
  // Without a window being updated, the batches are discarded at the end of the function.
  if (window && !m_aOpenBatches.empty()) {
    const QySgCameraNode* camera = nullptr;
    // Declared outside the lookup so that it holds the default camera through the loop, which
    // reads that camera's matrix by pointer.
    QyNodePtr fallback;
    if (const QyCameraManager* cameras = QyCameraManager::Find()) {
      camera = cameras->GetActiveCamera();
      if (!camera) {
        fallback = cameras->GetDefaultCamera();
        camera = dynamic_cast<const QySgCameraNode*>(fallback.Get());
      }
    }
    // Every section shares the parameters: one is made and only the batch's
    // fields change from one to the next (the window copies it).
    QyDeferredSection section;
    section.m_RenderParams = QyRenderParams::GetDefault();
    section.m_RenderParams.m_uiRenderFlags &= ~kClearedRenderFlags;
    section.m_RenderParams.m_vAmbientColour = QyVector4(1.0f, 1.0f, 1.0f, 1.0f);
    const QyMatrix44* viewProjection = camera ? &camera->GetViewProjectionMatrix() : nullptr;
    // Consecutive batches mostly share their world matrix: the product is
    // made again only when it changes.
    bool haveProduct = false;
    for (QyPrimBatch* batch : m_aOpenBatches) {
      QyPrimChunk* chunk = batch->GetChunk();
      // Tested before the upload, so a batch that draws nothing or names a layer the window lacks
      // costs no buffer work.
      if (!chunk || batch->GetLayer() >= QySgWindowBaseNode::LAYERS || batch->GetPrimitiveCount() == 0)
        continue;
      // Several batches may share a chunk: the first uploads it and the others find it done. A
      // failed upload skips just this batch.
      if (!chunk->IsUploaded() && !chunk->Upload()) continue;
      // The section refers to the batch and the chunk without copying them, so both must stay
      // untouched until the window has drawn it.
      section.m_pMeshPart = &batch->GetMeshPart();
      section.m_pStreamSet = &chunk->GetStreams();
      const QyMatrix44& world = batch->GetWorldMatrix();
      // The first batch must always compute, because the section does not yet hold a product.
      // Later ones compare the matrices bit for bit.
      if (!haveProduct || !QySameMatrixBits(world, section.m_matW)) {
        section.m_matW = world;
        // With no camera at all the world matrix stands in for the full product, so positions are
        // taken as already projected.
        section.m_matWVP = viewProjection ? QyMatrix44::Multiply(world, *viewProjection) : world;
        haveProduct = true;
      }
      window->AddDeferredSection(batch->GetLayer(), section);
    }
  }
  // Cleared even when nothing could be drawn, so no batch carries over into another window.
  m_aOpenBatches.clear();
}

// Leftover indices that do not complete a primitive are ignored: 7 indices make 2 list triangles,
// while 10 make 8 strip triangles.
std::uint32_t QyPrimManager::PrimitiveCount(std::uint32_t type, std::uint32_t indexCount) {
  switch (type) {
    case QY_PRIM_POINTLIST:
      return indexCount;
    case QY_PRIM_LINELIST:
      return indexCount / 2;
    case QY_PRIM_LINESTRIP:
      // The test prevents the unsigned subtraction from wrapping to a huge count when there are
      // too few indices.
      return indexCount >= 2 ? indexCount - 1 : 0;
    case QY_PRIM_TRIANGLELIST:
      return indexCount / 3;
    case QY_PRIMITIVE_TRIANGLESTRIP:
    case QY_PRIM_TRIANGLEFAN:
      return indexCount >= 3 ? indexCount - 2 : 0;
    default:
      // An unknown type counts as nothing to draw.
      return 0;
  }
}
