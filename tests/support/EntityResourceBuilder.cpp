/*
 * Lays out entity resources as byte blocks and makes the chunks of entity definitions. Build
 * starts a block with the root part at offset 0, and Write fills in that part and appends its
 * streams, nodes, groups and runs, then calls itself for each chained part. References between
 * structures are registered as fix-ups, while counts and flags are plain words. The offset of each
 * structure is collected in the layout, which the damage callback receives before the block is
 * finished. The quad functions compute real vertex data and pass it through the same setters that
 * tests use.
 */
#include "tests/support/EntityResourceBuilder.h"

#include <algorithm>
#include <bit>

#include "engine/core/QyClassId.h"
#include "engine/core/QyNodeBase.h"
#include "engine/scene/QyDefEntityHeader.h"
#include "engine/scene/QyResEntityBase.h"
#include "tests/support/LittleEndianBytes.h"

namespace {

constexpr std::uint32_t kPartSize = 344;
// Bytes per element, indexed by stream type. Type 4 holds the 16-bit indices; the other types hold
// one element per vertex.
constexpr std::uint32_t kElementSizes[7] = {16, 16, 4, 8, 2, 4, 16};

std::uint32_t Bits(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

// Packs two 16-bit fields into one word, the first in the low half: Pair(3, 1) gives 0x00010003.
std::uint32_t Pair(std::uint16_t low, std::uint16_t high) {
  return low | (static_cast<std::uint32_t>(high) << 16);
}

// Appends zeroed space and returns its offset. Fields that are not written later therefore stay 0,
// which is how absent links and tables are left.
std::uint32_t Reserve(StoredBlockWriter& writer, std::uint32_t bytes) {
  return writer.AppendBytes(std::vector<std::uint8_t>(bytes, 0));
}

// Adds exactly sizeof(T) bytes in the host's byte order, so the argument's type decides the
// element size. Callers must cast or type their loop variable to match kElementSizes.
template <typename T>
void Append(std::vector<std::uint8_t>& bytes, T value) {
  const auto* raw = reinterpret_cast<const std::uint8_t*>(&value);
  bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

// Fills 64 bytes: the low and high corners, each padded to four floats, and then the same pair
// again.
void WriteBox(StoredBlockWriter& writer, std::uint32_t at, const QyVector3& low, const QyVector3& high) {
  const float values[16] = {low.x, low.y, low.z, 0.0f, high.x, high.y, high.z, 0.0f,
                            low.x, low.y, low.z, 0.0f, high.x, high.y, high.z, 0.0f};
  for (std::uint32_t i = 0; i < 16; ++i) writer.U32(at + 4 * i, Bits(values[i]));
}

}  // namespace

// Stores a copy, so later changes to `next` do not reach this builder.
EntityResourceBuilder& EntityResourceBuilder::Chain(const EntityResourceBuilder& next) {
  m_chain.push_back(next);
  return *this;
}

EntityResourceBuilder EntityResourceBuilder::Simple(std::uint32_t positions) {
  EntityResourceBuilder builder;
  builder.Counts(4, 6).Streams(0, positions).Streams(1, 1).Streams(2, 1).Streams(3, 1).Streams(4, 1);
  EntityNodeSpec node;
  // Two triangles use 2 * 3 = 6 indices, matching the index count above. No stream data is given,
  // so the streams keep the byte pattern from Write.
  node.groups = {{EntityRunSpec{3, 0, 0, 4, 0, 2, -1}}};
  builder.Node(node);
  return builder;
}

std::vector<std::uint8_t> EntityResourceBuilder::Build(
    const std::function<void(StoredBlockWriter&, const EntityResourceLayout&)>& damage) const {
  StoredBlockWriter writer;
  // Writing the last word first extends the block over the whole part, so whatever Write appends
  // lands behind it and not inside it.
  writer.U32(kPartSize - 4, 0);
  // Only the root part gets a class tag and a size; Write adds neither to chained parts.
  writer.U32(QyNodeBase::STORED_CLASS_ID, QyMakeTag('Q', 'M', 'E', 'R'));
  writer.U32(QyNodeBase::STORED_CLASS_ID + 12, kPartSize);
  EntityResourceLayout layout;
  Write(writer, 0, layout);
  if (damage) damage(writer, layout);
  return writer.Finish();
}

// Offsets enter the layout in writing order, and absent structures add no entry. A stream table's
// position in its list is therefore not its type, nor a group array's position its node index.
void EntityResourceBuilder::Write(StoredBlockWriter& writer, std::uint32_t base,
                                  EntityResourceLayout& layout) const {
  layout.parts.push_back(base);
  WriteBox(writer, base + 96, m_boxMin, m_boxMax);
  writer.U32(base + 164, static_cast<std::uint32_t>(m_nodes.size()));
  writer.U32(base + 168, Pair(0, m_flags));
  writer.U32(base + 176, m_morphFirst);
  writer.U32(base + 180, m_morphCount);
  writer.U32(base + 276, m_vertices);
  writer.U32(base + 280, m_indices);

  // Streams: a table of (data, word) records per type, then the data.
  for (std::uint32_t type = 0; type < 7; ++type) {
    writer.U32(base + 248 + 4 * type, m_streams[type]);
    if (m_streams[type] == 0) continue;
    const std::uint32_t table = Reserve(writer, 8 * m_streams[type]);
    layout.streamTables.push_back(table);
    writer.Fixup(base + 192 + 8 * type, table);
    // With 4 vertices and 6 indices, a position stream takes 4 * 16 = 64 bytes and the index
    // stream 6 * 2 = 12.
    const std::uint32_t length = (type == 4 ? m_indices : m_vertices) * kElementSizes[type];
    for (std::uint32_t i = 0; i < m_streams[type]; ++i) {
      std::vector<std::uint8_t> data(length);
      // The pattern differs by stream and type and wraps at 256: stream 1 of type 2 starts with 17
      // + 62 = 79.
      for (std::uint32_t b = 0; b < length; ++b) data[b] = static_cast<std::uint8_t>(b + 17 * i + 31 * type);
      // Bytes set for stream 0 replace the pattern if there are any. An entry for the exact type
      // and index then overrides both, even when empty. Lengths are taken as given and not
      // compared with the computed one.
      if (i == 0 && !m_streamData[type].empty()) data = m_streamData[type];
      if (const auto more = m_moreStreamData.find({type, i}); more != m_moreStreamData.end())
        data = more->second;
      // An empty stream gets no fix-up, so its record stays zero although it still counts.
      if (!data.empty()) writer.Fixup(table + 8 * i, writer.AppendBytes(data));
    }
  }

  // Draw nodes, their groups and runs.
  if (!m_nodes.empty()) {
    // The node records are reserved in one go, because they are addressed as an array with a
    // stride of 96 and the palettes, groups and runs are appended while looping.
    const std::uint32_t nodes = Reserve(writer, 96 * static_cast<std::uint32_t>(m_nodes.size()));
    layout.nodeArrays.push_back(nodes);
    writer.Fixup(base + 160, nodes);
    for (std::size_t n = 0; n < m_nodes.size(); ++n) {
      const EntityNodeSpec& node = m_nodes[n];
      const std::uint32_t at = nodes + 96 * static_cast<std::uint32_t>(n);
      WriteBox(writer, at, node.boxMin, node.boxMax);
      writer.U32(at + 64, Pair(node.flags, static_cast<std::uint16_t>(node.groups.size())));
      // A link of -1 is stored as 0xFFFF.
      writer.U32(at + 68,
                 Pair(static_cast<std::uint16_t>(node.next), static_cast<std::uint16_t>(node.child)));
      if (!node.palette.empty()) {
        writer.Fixup(at + 76, writer.AppendBytes(node.palette));
        writer.U32(at + 80, static_cast<std::uint32_t>(node.palette.size()));
      }
      if (node.groups.empty()) continue;
      const std::uint32_t groups = Reserve(writer, 16 * static_cast<std::uint32_t>(node.groups.size()));
      layout.groupArrays.push_back(groups);
      writer.Fixup(at + 72, groups);
      for (std::size_t g = 0; g < node.groups.size(); ++g) {
        const std::uint32_t group = groups + 16 * static_cast<std::uint32_t>(g);
        writer.U32(group, 1);
        // Runs form a linked list. The first hangs from offset 8 of the group, each later one from
        // offset 24 of the run before, and the last run's link stays 0 to end the list.
        std::uint32_t link = group + 8;
        for (const EntityRunSpec& run : node.groups[g]) {
          const std::uint32_t r = Reserve(writer, 28);
          layout.runs.push_back(r);
          writer.U32(r, Pair(run.type, run.baseVertex));
          writer.U32(r + 4, Pair(run.minIndex, run.vertexCount));
          writer.U32(r + 8, Pair(run.startIndex, run.primitiveCount));
          writer.U32(r + 16, static_cast<std::uint32_t>(run.material));
          writer.Fixup(link, r);
          link = r + 24;
        }
      }
    }
  }

  // Chained parts, each behind the one before.
  std::uint32_t link = base + 184;
  for (const EntityResourceBuilder& part : m_chain) {
    // Reserved before Write runs, so the part's fixed fields stay together ahead of its own data.
    const std::uint32_t at = Reserve(writer, kPartSize);
    writer.Fixup(link, at);
    part.Write(writer, at, layout);
    link = at + 184;
  }
}

std::vector<std::uint8_t> EntityResourceBuilder::Quad(const std::array<QyVector3, 4>& corners,
                                                      const QyVector3& normal, std::int32_t material) {
  return QuadMesh(corners, normal, material).Build();
}

std::vector<std::uint8_t> EntityResourceBuilder::SkinnedQuad(const std::array<QyVector3, 4>& corners,
                                                             const QyVector3& normal, std::int32_t material,
                                                             const std::array<std::uint8_t, 4>& entries,
                                                             const std::vector<std::uint8_t>& palette) {
  EntityResourceBuilder mesh = QuadMesh(corners, normal, material);
  std::vector<std::uint8_t> indices;
  std::vector<std::uint8_t> weights;
  for (const std::uint8_t entry : entries) {
    // Widened to four bytes, the element size of type 5. Entry 2 is stored as 02 00 00 00, and the
    // weights 1, 0, 0, 0 put the whole influence on that first byte.
    Append(indices, static_cast<std::uint32_t>(entry));
    for (const float w : {1.0f, 0.0f, 0.0f, 0.0f}) Append(weights, w);
  }
  mesh.Flags(QY_RESENTITY_SKINNED).Streams(5, 1).Streams(6, 1).StreamData(5, indices).StreamData(6, weights);
  // QuadMesh adds exactly one node, so index 0 is the one that draws the quad.
  mesh.m_nodes[0].palette = palette;
  return mesh.Build();
}

EntityResourceBuilder EntityResourceBuilder::QuadMesh(const std::array<QyVector3, 4>& corners,
                                                      const QyVector3& normal, std::int32_t material) {
  std::vector<std::uint8_t> positions;
  std::vector<std::uint8_t> normals;
  std::vector<std::uint8_t> colours;
  std::vector<std::uint8_t> uvs;
  // The box starts from a real corner rather than from zero, so it stays tight for quads away from
  // the origin.
  QyVector3 low = corners[0];
  QyVector3 high = corners[0];
  for (const QyVector3& c : corners) {
    for (const float v : {c.x, c.y, c.z, 1.0f}) Append(positions, v);
    for (const float v : {normal.x, normal.y, normal.z, 0.0f}) Append(normals, v);
    Append(colours, 0xFF808080u);
    for (const float v : {0.0f, 0.0f}) Append(uvs, v);
    low = QyVector3(std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z));
    high = QyVector3(std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z));
  }
  std::vector<std::uint8_t> indices;
  // The last two triangles repeat the first two with reversed winding: 0, 2, 1 mirrors 0, 1, 2.
  // The 16-bit loop variable gives the two-byte index size.
  for (const std::uint16_t i : {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2}) Append(indices, i);
  EntityResourceBuilder mesh;
  mesh.Counts(4, 12).Streams(0, 1).Streams(1, 1).Streams(2, 1).Streams(3, 1).Streams(4, 1);
  mesh.StreamData(0, positions).StreamData(1, normals).StreamData(2, colours).StreamData(3, uvs);
  mesh.StreamData(4, indices).Bounds(low, high);
  EntityNodeSpec node;
  node.boxMin = low;
  node.boxMax = high;
  // Four triangles use all 12 indices; change the index list, the count in Counts and this run
  // together.
  node.groups = {{EntityRunSpec{3, 0, 0, 4, 0, 4, material}}};
  mesh.Node(node);
  return mesh;
}

DataPackageBuilder::Chunk EntityHeaderChunk(const std::string& name, std::int32_t parentIndex) {
  DataPackageBuilder::Chunk chunk =
      DataPackageBuilder::Header(QyMakeTag('Q', 'E', 'D', 'H'), name, parentIndex);
  chunk.instanceSize = 240;
  std::vector<std::uint8_t>& f = chunk.fields;  // from offset 88
  // `fields` starts at instance offset 88, hence the subtraction. Indices 0, 5, 10 and 15 are the
  // diagonal of the 4x4 matrix, which ends at 92 + 64 = 156, where the next word follows.
  for (int i = 0; i < 16; ++i) PutF32(f, 92 - 88 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
  PutU32(f, 156 - 88, 0xFFFFFFFFu);  // no channel
  f.resize(240 - 88, 0);
  return chunk;
}

DataPackageBuilder::Chunk DrawnEntityHeaderChunk(const std::string& name, std::int32_t parentIndex) {
  DataPackageBuilder::Chunk chunk = EntityHeaderChunk(name, parentIndex);
  // Sets the whole flag word, not single bits on top of what EntityHeaderChunk left.
  PutU32(chunk.fields, QyDefEntityHeader::STORED_INSTANCE_FLAGS - 88,
         QY_BASEFLAG_ENABLED | QY_BASEFLAG_ACTIVERENDER | QY_BASEFLAG_ACTIVEUPDATE | QY_BASEFLAG_SHOWN);
  return chunk;
}
