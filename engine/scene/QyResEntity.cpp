/*
 * Loads entity resources from a stored block, keeps their vertex streams and index lists in
 * memory, and mirrors them in device buffers. A block can hold several parts, chained through
 * `m_ptrNext`; `DecodePart` reads one and recurses into the next, with all pointers resolved
 * through the first part's fix-up table. `PostCreate` then creates the buffers, resolves materials
 * and counts the resource live, part by part, and `OnRelease` undoes this. The memory copies stay
 * the source: changing them reaches the device when a fill or a new creation copies them over.
 */
#include "engine/scene/QyResEntity.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/common/QyByteReader.h"
#include "engine/common/QyDebugLine.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDefFileNode.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyManagerBase.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/scene/QyDefAreaNode.h"
#include "engine/scene/QyEntityOwner.h"

namespace {

// Raised in `PostCreate` and lowered in `OnRelease`, with each resource's `m_bLive` keeping
// repeated calls from counting twice. Chained parts count separately.
std::uint32_t g_liveCount = 0;

// Offsets of one part's stored form.
constexpr std::uint32_t kWord84 = 84;
// Offsets are relative to the start of a part, so a chained part adds its own base.
constexpr std::uint32_t kWord88 = 88;
constexpr std::uint32_t kEntityBounds = 96;
constexpr std::uint32_t kDrawNodes = 160;
constexpr std::uint32_t kDrawNodeCount = 164;
constexpr std::uint32_t kOwnsDrawNodes = 168;
constexpr std::uint32_t kFlags = 170;
constexpr std::uint32_t kFirstMorph = 176;
constexpr std::uint32_t kMorphCount = 180;
constexpr std::uint32_t kNextPart = 184;
constexpr std::uint32_t kWord188 = 188;
// Seven slots, 8 bytes apart, one per stream type: 192 + 7 * 8 = 248, where the seven 4-byte
// counts begin, and 248 + 7 * 4 = 276, where the vertex count follows.
constexpr std::uint32_t kStreamTables = 192;
constexpr std::uint32_t kStreamCounts = 248;
constexpr std::uint32_t kVertexCount = 276;
constexpr std::uint32_t kIndexCount = 280;
constexpr std::uint32_t kWord284 = 284;

constexpr std::uint32_t kDrawNodeSize = 96;
constexpr std::uint32_t kGroupSize = 16;
constexpr std::uint32_t kPrimitiveSize = 28;
constexpr std::uint32_t kStreamRecordSize = 8;

// The stream-set kind of each resource stream type (index lists apart).
constexpr QyRenderStreamSet::Kind kKindOfType[QyResEntity::STREAM_TYPES] = {
    QyRenderStreamSet::POSITION,      QyRenderStreamSet::NORMAL,   QyRenderStreamSet::COLOUR,
    QyRenderStreamSet::TEXCOORD,      QyRenderStreamSet::POSITION, QyRenderStreamSet::BLEND_INDICES,
    QyRenderStreamSet::BLEND_WEIGHTS,
};

// Dereferences the reads untested, so the caller must have checked that the 12 bytes lie inside
// the block.
QyVector3 ReadPoint(const QyByteReader& bytes, std::uint32_t at) {
  return QyVector3(*bytes.ReadF32LE(at), *bytes.ReadF32LE(at + 4), *bytes.ReadF32LE(at + 8));
}

// Four points 16 bytes apart, of which the first 12 bytes each are read.
void ReadBounds(const QyByteReader& bytes, std::uint32_t at, QyBounds& bounds) {
  bounds.SetBoxes(ReadPoint(bytes, at), ReadPoint(bytes, at + 16), ReadPoint(bytes, at + 32),
                  ReadPoint(bytes, at + 48));
}

// Whether `count` records of `size` bytes from `at` lie inside the block.
bool Inside(const QyByteReader& bytes, std::uint64_t at, std::uint64_t count, std::uint64_t size) {
  // Cannot wrap in 64 bits, because the offsets and counts passed here come from 32-bit values and
  // the record sizes are small. A 32-bit sum could wrap round and pass the test.
  const std::uint64_t end = at + count * size;
  return end <= bytes.Size();
}

platform::GpuDevice* Device() {
  return QyDeviceState::Get().GetDevice();
}

// Run over a loaded resource's primitives on release; the counterpart of `ResolveMaterial`.
void ReleaseMaterial(QyResEntityBase& /*resource*/, QyPrimitiveRun& run, void* /*user*/) {
  run.m_pMaterial.Release();
  run.m_uiWord20 = 0;
}

// `user` is the node list that `PostCreate` builds on its stack, valid for the duration of that
// walk.
void ResolveMaterial(QyResEntityBase& /*resource*/, QyPrimitiveRun& run, void* user) {
  QyResolveRunMaterial(run, *static_cast<const std::vector<QyNodeBase*>*>(user));
}

}  // namespace

QyResEntity::QyResEntity() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyResEntity::~QyResEntity() {
  if (!IsFromFile()) ReleaseDeviceStreams();
}

QY_DEFINE_CLASS(QyResEntity, QyResEntityBase, "QMER", 344, QyEntityOwner::Find())

std::uint32_t QyResEntity::GetLiveCount() {
  return g_liveCount;
}

// --- Stored block ---------------------------------------------------------------------------

bool QyResEntity::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  // The size is tested before decoding because `DecodePart` reads the fixed fields without further
  // checks.
  if (bytes.Size() < STORED_PART_SIZE || !QyResEntityBase::LoadStoredFields()) return false;
  // Starts with offset 0, the first part itself, so a chain that leads back to it is recognised.
  std::vector<std::uint32_t> parts{0};
  if (DecodePart(bytes, 0, parts)) return true;
  std::string text = "QyResEntity: refusing malformed resource \"";
  text += GetName() ? GetName() : "";
  text += "\"\n";
  QyDebugLine(text.c_str());
  return false;
}

// Expects the caller to have checked that a whole stored part lies at `base`. On failure the part
// is left partly filled, so a caller must discard it and not use it. `parts` collects the offsets
// of the parts taken so far and is shared along the whole chain.
bool QyResEntity::DecodePart(const QyByteReader& bytes, std::uint32_t base,
                             std::vector<std::uint32_t>& parts) {
  // The pointer of a field at `offset` of this part: its target, only from
  // the fix-up table.
  const auto target = [&](std::uint64_t offset) -> std::optional<std::uint32_t> {
    if (offset > 0xFFFFFFFFu) return std::nullopt;
    return StoredTarget(static_cast<std::uint32_t>(offset));
  };
  // Marks a part that came from a block; `PostCreate` and `OnRelease` resolve and release
  // materials for such parts.
  m_bImageResident = true;
  m_uiWord84 = *bytes.ReadU32LE(base + kWord84);
  m_uiWord88 = *bytes.ReadU32LE(base + kWord88);
  ReadBounds(bytes, base + kEntityBounds, m_Bounds);
  m_usFlags = *bytes.ReadU16LE(base + kFlags);
  // Follows every change in this file to the flags or to the next-part link; a new place that
  // changes either needs the call as well.
  QyManagerBase::NoteSgDefinitionChange();
  m_uiFirstMorphChannel = *bytes.ReadU32LE(base + kFirstMorph);
  m_uiMorphChannelCount = *bytes.ReadU32LE(base + kMorphCount);
  m_uiWord188 = *bytes.ReadU32LE(base + kWord188);
  m_uiVertexCount = *bytes.ReadU32LE(base + kVertexCount);
  m_uiIndexCount = *bytes.ReadU32LE(base + kIndexCount);
  m_uiWord284 = *bytes.ReadU32LE(base + kWord284);

  // Streams and index lists: table of records, each record's data inside.
  for (std::uint32_t type = 0; type < STREAM_TYPES; ++type) {
    const std::uint32_t count = *bytes.ReadU32LE(base + kStreamCounts + 4 * type);
    m_aStreams[type].clear();
    if (count == 0) continue;
    // For type 2 of the first part, the count is at 248 + 8 = 256 and the table slot at 192 + 16 =
    // 208.
    const auto table = target(static_cast<std::uint64_t>(base) + kStreamTables + 8 * type);
    if (!table || !Inside(bytes, *table, count, kStreamRecordSize)) return false;
    // Index lists are measured by the index count, all other types by the vertex count: 4 vertices
    // with 16-byte positions need 64 bytes.
    const std::uint64_t elements = type == INDICES ? m_uiIndexCount : m_uiVertexCount;
    const std::uint64_t length = elements * ELEMENT_SIZES[type];
    // The table check above has already limited `count` to what the block can hold.
    m_aStreams[type].resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint64_t record = static_cast<std::uint64_t>(*table) + kStreamRecordSize * i;
      const auto data = target(record);
      // With no elements, a record needs no target; the stream stays in the list as an empty one,
      // so the stream count is kept.
      if (length != 0 && (!data || !Inside(bytes, *data, 1, length))) return false;
      if (length != 0) {
        const auto span = *bytes.ReadSpan(*data, static_cast<std::size_t>(length));
        m_aStreams[type][i].assign(span.begin(), span.end());
      }
    }
  }

  // Draw nodes with their groups and primitive lists.
  const std::uint32_t nodeCount = *bytes.ReadU32LE(base + kDrawNodeCount);
  // Filled locally and handed over once every node has been read, so a fault leaves no half-read
  // node list behind.
  std::vector<QyEntityDrawNode> nodes;
  if (nodeCount != 0) {
    const auto array = target(static_cast<std::uint64_t>(base) + kDrawNodes);
    if (!array || !Inside(bytes, *array, nodeCount, kDrawNodeSize)) return false;
    nodes.resize(nodeCount);
    // Kept sorted for the binary search below, and shared by all nodes and groups of this part.
    std::vector<std::uint32_t> visited;  // primitive offsets, for lists that revisit
    for (std::uint32_t n = 0; n < nodeCount; ++n) {
      const std::uint32_t at = *array + kDrawNodeSize * n;
      QyEntityDrawNode& node = nodes[n];
      ReadBounds(bytes, at, node.m_Bounds);
      node.m_usKind = *bytes.ReadU16LE(at + 64);
      const std::uint16_t groups = *bytes.ReadU16LE(at + 66);
      node.m_sNext = static_cast<std::int16_t>(*bytes.ReadU16LE(at + 68));
      node.m_sChild = static_cast<std::int16_t>(*bytes.ReadU16LE(at + 70));
      // The bone palette: one byte per entry, its size after the pointer.
      if (const std::uint32_t entries = *bytes.ReadU32LE(at + 80); entries != 0) {
        const auto palette = target(static_cast<std::uint64_t>(at) + 76);
        if (!palette || !Inside(bytes, *palette, entries, 1)) return false;
        const auto span = *bytes.ReadSpan(*palette, entries);
        node.m_aPalette.assign(span.begin(), span.end());
      }
      // Comes after the palette, so a node without groups still keeps its bounds, links and
      // palette.
      if (groups == 0) continue;
      const auto groupArray = target(static_cast<std::uint64_t>(at) + 72);
      if (!groupArray || !Inside(bytes, *groupArray, groups, kGroupSize)) return false;
      node.m_aGroups.resize(groups);
      for (std::uint32_t g = 0; g < groups; ++g) {
        const std::uint32_t groupAt = *groupArray + kGroupSize * g;
        QyPrimitiveGroup& group = node.m_aGroups[g];
        group.m_ucFlags = *bytes.ReadU8(groupAt);
        std::optional<std::uint32_t> primitive = target(static_cast<std::uint64_t>(groupAt) + 8);
        // Each primitive names its successor in the slot at offset 24, and a slot without a fix-up
        // ends the list.
        while (primitive) {
          if (!Inside(bytes, *primitive, 1, kPrimitiveSize)) return false;
          const auto seen = std::lower_bound(visited.begin(), visited.end(), *primitive);
          // Each primitive may be reached once. A list that runs A, B, A is refused at the second
          // A instead of looping forever, and so are two groups that lead to the same primitive.
          if (seen != visited.end() && *seen == *primitive) return false;
          visited.insert(seen, *primitive);
          QyPrimitiveRun& run = group.m_aRuns.emplace_back();
          const std::uint32_t p = *primitive;
          run.m_usType = *bytes.ReadU16LE(p);
          run.m_usBaseVertex = *bytes.ReadU16LE(p + 2);
          run.m_usMinIndex = *bytes.ReadU16LE(p + 4);
          run.m_usVertexCount = *bytes.ReadU16LE(p + 6);
          run.m_usStartIndex = *bytes.ReadU16LE(p + 8);
          run.m_usPrimitiveCount = *bytes.ReadU16LE(p + 10);
          // An index, not yet a material: `PostCreate` resolves it against the definitions of the
          // file being loaded.
          run.m_iStoredMaterial = *bytes.ReadI32LE(p + 16);
          run.m_uiWord20 = *bytes.ReadU32LE(p + 20);
          primitive = target(static_cast<std::uint64_t>(p) + 24);
        }
      }
    }
  }
  // The node set can still be rejected here, and that fails the whole part.
  if (!SetDrawNodes(std::move(nodes))) return false;
  m_usOwnsDrawNodes = *bytes.ReadU16LE(base + kOwnsDrawNodes);

  // The next part: its 344 bytes inside the block, each part once.
  m_ptrNext.Release();
  QyManagerBase::NoteSgDefinitionChange();
  const auto next = target(static_cast<std::uint64_t>(base) + kNextPart);
  // No fix-up on the slot means this is the last part, which is a success and not a fault.
  if (!next) return true;
  if (!Inside(bytes, *next, 1, STORED_PART_SIZE)) return false;
  // Stops circular chains: if the part at 344 names 0 as its next, 0 is already in the list and
  // the block is refused.
  if (std::find(parts.begin(), parts.end(), *next) != parts.end()) return false;
  parts.push_back(*next);
  auto* part = new QyResEntity();
  // Owns the new part, so the early return below releases it together with whatever was chained
  // behind it.
  QyNodePtr hold(part);
  // The chained part reads its pointers through this block's fix-up table.
  if (!part->DecodeChained(*this, bytes, *next, parts)) return false;
  // Linked after the rest of the chain has decoded, so this part never points to a faulty one.
  m_ptrNext = std::move(hold);
  QyManagerBase::NoteSgDefinitionChange();
  return true;
}

bool QyResEntity::DecodeChained(const QyResEntity& first, const QyByteReader& bytes, std::uint32_t base,
                                std::vector<std::uint32_t>& parts) {
  // Set just for the decode. The part has no block of its own, and a pointer kept longer could
  // outlive the first part.
  m_pFixups = &first;
  const bool result = DecodePart(bytes, base, parts);
  m_pFixups = nullptr;
  return result;
}

std::optional<std::uint32_t> QyResEntity::StoredTarget(std::uint32_t fieldOffset) const {
  // A part chained behind a chained part reads through the first part's
  // table too: the link is followed back to the part that owns the block.
  return m_pFixups ? m_pFixups->StoredTarget(fieldOffset) : GetRelocatedTarget(fieldOffset);
}

// --- Lifecycle -----------------------------------------------------------------------------

int QyResEntity::PostCreate() {
  // 1. An area's bounds are those of its first part.
  if (auto* area = dynamic_cast<QyDefAreaNode*>(GetOwner()); area && m_uiPartIndex == 0)
    area->GetBounds() = m_Bounds;
  // 2. The chained parts.
  if (auto* next = dynamic_cast<QyResEntity*>(GetNextPart())) {
    // Numbered before its `PostCreate` runs, so the next part sees a number other than 0 and
    // leaves the area's bounds alone. Three chained parts get 0, 1 and 2, since each part numbers
    // its successor.
    next->m_uiPartIndex = m_uiPartIndex + 1;
    next->SetOwner(GetOwner());
    next->m_uiWord84 = m_uiWord84;
    next->PostCreate();
  }
  // 3. Device buffers.
  CreateDeviceStreams();
  // 4. Materials of a loaded resource: indices into the loading file's list.
  if (m_bImageResident) {
    // Stays empty when no file is being loaded; the resolver still runs, with nothing to look up.
    std::vector<QyNodeBase*> nodes;
    const QyFileManager* files = QyFileManager::Find();
    if (const QyDefFileNode* file = files ? files->GetLoadingFile() : nullptr) {
      const QyNodePtrArray& definitions = file->GetDefinitions();
      nodes.reserve(definitions.GetCount());
      // Every definition is added, so a position in this list equals the index stored in a
      // primitive.
      for (std::uint32_t i = 0; i < definitions.GetCount(); ++i) nodes.push_back(definitions[i].Get());
    }
    ForEachPrimitive(&ResolveMaterial, &nodes);
  }
  // 5. Counted live.
  if (!m_bLive) {
    m_bLive = true;
    ++g_liveCount;
  }
  return 1;
}

void QyResEntity::OnRelease() {
  // The next part goes first (its release runs its own OnRelease); a loaded
  // resource's link is let go here, not when its storage is freed.
  m_ptrNext.Release();
  QyManagerBase::NoteSgDefinitionChange();
  ReleaseDeviceStreams();
  // Materials were resolved for loaded resources, so those are the ones whose runs let them go.
  if (m_bImageResident) ForEachPrimitive(&ReleaseMaterial, nullptr);
  if (m_bLive) {
    m_bLive = false;
    --g_liveCount;
  }
  QyResEntityBase::OnRelease();
}

// --- Streams ---------------------------------------------------------------------------------

std::uint32_t QyResEntity::GetStreamCount(std::uint32_t type) const {
  return type < STREAM_TYPES ? static_cast<std::uint32_t>(m_aStreams[type].size()) : 0;
}

// An empty span answers a bad type or index. The span points into the stream's storage, so it must
// not be used after the streams are allocated or decoded again.
std::span<const std::uint8_t> QyResEntity::GetStreamData(std::uint32_t type, std::uint32_t index) const {
  if (type >= STREAM_TYPES || index >= m_aStreams[type].size()) return {};
  return m_aStreams[type][index];
}

// Writing here changes the memory copy; the device buffer follows with `FillRenderStreams`,
// `UpdateStreamRange` or a new `PostCreate`.
std::span<std::uint8_t> QyResEntity::GetWritableStreamData(std::uint32_t type, std::uint32_t index) {
  if (type >= STREAM_TYPES || index >= m_aStreams[type].size()) return {};
  return m_aStreams[type][index];
}

// The resource keeps ownership, and the pointer ends with the next `PostCreate` or release, both
// of which destroy the holders.
QyD3dRenderStream* QyResEntity::GetHolder(std::uint32_t type, std::uint32_t index) const {
  if (type >= STREAM_TYPES || index >= m_aHolders[type].size()) return nullptr;
  return m_aHolders[type][index].get();
}

void QyResEntity::AllocateStreams(std::uint32_t type, std::uint32_t count) {
  if (type >= STREAM_TYPES) return;
  // The counts are read now, so set them first: a later change does not resize the streams. Four
  // vertices and two position sets give two zeroed arrays of 64 bytes. Earlier streams of this
  // type are replaced.
  const std::size_t elements = type == INDICES ? m_uiIndexCount : m_uiVertexCount;
  m_aStreams[type].assign(count, std::vector<std::uint8_t>(elements * ELEMENT_SIZES[type], 0));
}

// --- Device buffers ----------------------------------------------------------------------------

namespace {

// Creates the holder's buffer when it has none (registered when dynamic),
// then fills it whole when there is one.
void CreateAndFill(QyD3dRenderStream& holder, bool dynamic, const void* data, std::uint32_t elementSize,
                   std::uint32_t count) {
  const std::uint64_t length = static_cast<std::uint64_t>(elementSize) * count;
  // Nothing is created for an empty stream, nor for one whose length does not fit the 32-bit
  // buffer length.
  if (length == 0 || length > 0xFFFFFFFFu) return;
  // An existing buffer keeps its length and usage; in that case the function just refills it.
  if (!holder.m_hBuffer) {
    holder.m_uiLength = static_cast<std::uint32_t>(length);
    holder.m_uiDynamic = dynamic ? 1 : 0;
    if (dynamic) {
      holder.m_uiUsage = platform::GPU_USAGE_DYNAMIC | platform::GPU_USAGE_WRITEONLY;
      holder.m_Pool = platform::GpuPool::Default;
      // Dynamic buffers join the registry, which can release and recreate its members together;
      // the managed ones below are not added.
      QyRenderStreamRegistry::Get().Add(&holder);
    } else {
      holder.m_uiUsage = platform::GPU_USAGE_WRITEONLY;
      holder.m_Pool = platform::GpuPool::Managed;
    }
    holder.Create();
  }
  platform::GpuDevice* device = Device();
  // Null data is allowed: the buffer then exists but is not filled.
  if (!holder.m_hBuffer || !device || !data) return;
  // Limits the copy to a reused buffer's length: 96 bytes offered to a 64-byte buffer copy 64.
  const std::uint32_t size = std::min(holder.m_uiLength, static_cast<std::uint32_t>(length));
  // Discarding suits dynamic buffers here, since the content is rewritten from its start and the
  // old bytes are not needed.
  void* bytes = device->LockBuffer(holder.m_hBuffer, 0, size, dynamic ? platform::GPU_LOCK_DISCARD : 0u);
  if (!bytes) return;
  std::memcpy(bytes, data, size);
  device->UnlockBuffer(holder.m_hBuffer);
}

}  // namespace

void QyResEntity::CreateVertexBuffer(QyD3dRenderStream& holder, const void* data, std::uint32_t elementSize,
                                     std::uint32_t count) {
  // The flag is read at creation time, so setting it later does not turn an existing buffer into a
  // dynamic one.
  CreateAndFill(holder, (m_usFlags & QY_RESENTITY_DYNAMIC) != 0, data, elementSize, count);
}

void QyResEntity::CreateIndexBuffer(QyD3dIndexRenderStream& holder, const void* data,
                                    std::uint32_t elementSize, std::uint32_t count) {
  CreateAndFill(holder, (m_usFlags & QY_RESENTITY_DYNAMIC) != 0, data, elementSize, count);
}

// `data` points to the first element to write, not to element 0 of the stream.
void QyResEntity::UpdateStreamRange(QyD3dRenderStream& holder, const void* data, std::uint32_t elementSize,
                                    std::uint32_t first, std::uint32_t count, bool discard) {
  platform::GpuDevice* device = Device();
  const std::uint64_t offset = static_cast<std::uint64_t>(first) * elementSize;
  const std::uint64_t size = static_cast<std::uint64_t>(count) * elementSize;
  // A range that does not fit is skipped whole, not shortened: elements 3 and 4 of 16 bytes end at
  // 80, beyond a 64-byte buffer, so nothing is written. The 64-bit sums keep large arguments from
  // wrapping past this test.
  if (!device || !holder.m_hBuffer || !data || size == 0 || offset + size > holder.m_uiLength) return;
  const bool dynamic = discard || (m_usFlags & QY_RESENTITY_DYNAMIC) != 0;
  void* bytes =
      device->LockBuffer(holder.m_hBuffer, static_cast<std::uint32_t>(offset),
                         static_cast<std::uint32_t>(size), dynamic ? platform::GPU_LOCK_DISCARD : 0u);
  if (!bytes) return;
  std::memcpy(bytes, data, static_cast<std::size_t>(size));
  device->UnlockBuffer(holder.m_hBuffer);
}

// Copies the first `vertices` or `indices` elements of each stream from memory into its buffer.
void QyResEntity::FillRenderStreams(std::uint32_t vertices, std::uint32_t indices) {
  for (std::uint32_t type = 0; type < STREAM_TYPES; ++type) {
    const std::uint32_t elements = type == INDICES ? indices : vertices;
    for (std::size_t i = 0; i < m_aHolders[type].size() && i < m_aStreams[type].size(); ++i) {
      QyD3dRenderStream& holder = *m_aHolders[type][i];
      const std::vector<std::uint8_t>& data = m_aStreams[type][i];
      const std::uint64_t wanted = static_cast<std::uint64_t>(elements) * ELEMENT_SIZES[type];
      // A stream with fewer bytes than asked for is passed over, so the copy never reads beyond
      // its storage; the other streams are still filled.
      if (!holder.m_hBuffer || wanted > data.size()) continue;
      UpdateStreamRange(holder, data.data(), ELEMENT_SIZES[type], 0, elements);
    }
  }
}

void QyResEntity::CreateDeviceStreams() {
  // Makes a repeated `PostCreate` start afresh; otherwise the holders and the stream set would
  // gain a second copy of each entry.
  ReleaseDeviceStreams();
  for (std::uint32_t type = 0; type < STREAM_TYPES; ++type) {
    const std::uint32_t elements = type == INDICES ? m_uiIndexCount : m_uiVertexCount;
    for (const std::vector<std::uint8_t>& data : m_aStreams[type]) {
      // A stream that is too short for the current count passes null, which creates its buffer
      // without reading past the data.
      const std::uint8_t* bytes =
          data.size() >= static_cast<std::uint64_t>(elements) * ELEMENT_SIZES[type] ? data.data() : nullptr;
      // Index lists go to their own list in the stream set, so the kind table is not read for
      // them.
      if (type == INDICES) {
        auto holder = std::make_unique<QyD3dIndexRenderStream>();
        CreateIndexBuffer(*holder, bytes, ELEMENT_SIZES[type], elements);
        m_StreamSet.m_aIndexSets.push_back(holder.get());
        m_aHolders[type].push_back(std::move(holder));
      } else {
        auto holder = std::make_unique<QyD3dRenderStream>();
        CreateVertexBuffer(*holder, bytes, ELEMENT_SIZES[type], elements);
        m_StreamSet.m_aSets[kKindOfType[type]].push_back(holder.get());
        // Added even when no buffer could be made, so holder `i` of a type still belongs to stream
        // `i`. The stream set's plain pointer stays valid because moving the owning pointer does
        // not move the holder.
        m_aHolders[type].push_back(std::move(holder));
      }
    }
  }
  m_StreamSet.m_uiVertexCount = m_uiVertexCount;
}

void QyResEntity::ReleaseDeviceStreams() {
  // The stream set points to the holders without owning them, so it is emptied before they are
  // destroyed.
  for (auto& sets : m_StreamSet.m_aSets) sets.clear();
  m_StreamSet.m_aIndexSets.clear();
  // Each holder releases its buffer and leaves the registry as it goes.
  for (auto& holders : m_aHolders) holders.clear();
}
