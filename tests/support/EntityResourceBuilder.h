#pragma once
// Builds stored entity resource blocks in tests and fuzz seeds: the 344-byte
// resource part, its draw nodes, primitive groups and runs, stream tables and
// stream data, and chained parts, all related by the block's fix-up table.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/common/QyVector3.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/StoredBlockWriter.h"

/// One primitive run of a group.
struct EntityRunSpec {
  std::uint16_t type = 3;
  std::uint16_t baseVertex = 0;
  std::uint16_t minIndex = 0;
  std::uint16_t vertexCount = 3;
  std::uint16_t startIndex = 0;
  std::uint16_t primitiveCount = 1;
  std::int32_t material = -1;
};

/// One draw node: local box, flag word (bit 3 root bounds, bits 5-12
/// bucket), links and groups of runs.
struct EntityNodeSpec {
  QyVector3 boxMin{-1.0f, -1.0f, -1.0f};
  QyVector3 boxMax{1.0f, 1.0f, 1.0f};
  std::uint16_t flags = 0;
  std::int16_t next = -1;
  std::int16_t child = -1;
  std::vector<std::vector<EntityRunSpec>> groups{{EntityRunSpec{}}};
  /// The bone palette: the bone of each entry (none when empty).
  std::vector<std::uint8_t> palette;
};

/// Where the builder put each structure (offsets in the block), for tests
/// that damage one of them.
struct EntityResourceLayout {
  std::vector<std::uint32_t> parts;
  std::vector<std::uint32_t> nodeArrays;
  std::vector<std::uint32_t> groupArrays;
  std::vector<std::uint32_t> runs;
  std::vector<std::uint32_t> streamTables;
};

/// One part of an entity resource; chained parts follow with `Chain`.
class EntityResourceBuilder {
 public:
  EntityResourceBuilder& Flags(std::uint16_t flags) {
    m_flags = flags;
    return *this;
  }
  EntityResourceBuilder& Counts(std::uint32_t vertices, std::uint32_t indices) {
    m_vertices = vertices;
    m_indices = indices;
    return *this;
  }
  /// `count` streams of `type` (0-6), filled with a byte pattern.
  EntityResourceBuilder& Streams(std::uint32_t type, std::uint32_t count) {
    if (type < 7) m_streams[type] = count;
    return *this;
  }
  /// The bytes of the first stream of `type` (0-6) in place of the byte
  /// pattern; their length should be the count times the element size.
  EntityResourceBuilder& StreamData(std::uint32_t type, std::vector<std::uint8_t> bytes) {
    if (type < 7) m_streamData[type] = std::move(bytes);
    return *this;
  }
  /// The bytes of stream `index` of `type` (0-6) in place of the byte
  /// pattern (a morph target's deltas, for one).
  EntityResourceBuilder& StreamDataAt(std::uint32_t type, std::uint32_t index,
                                      std::vector<std::uint8_t> bytes) {
    if (type < 7) m_moreStreamData[{type, index}] = std::move(bytes);
    return *this;
  }
  EntityResourceBuilder& Morph(std::uint32_t first, std::uint32_t count) {
    m_morphFirst = first;
    m_morphCount = count;
    return *this;
  }
  EntityResourceBuilder& Bounds(const QyVector3& low, const QyVector3& high) {
    m_boxMin = low;
    m_boxMax = high;
    return *this;
  }
  /// Appends a draw node; returns its index.
  std::uint32_t Node(const EntityNodeSpec& node) {
    m_nodes.push_back(node);
    return static_cast<std::uint32_t>(m_nodes.size() - 1);
  }
  /// The next part.
  EntityResourceBuilder& Chain(const EntityResourceBuilder& next);

  /// The block; `damage` may change it (words, fix-ups) before the fix-up
  /// table is written.
  std::vector<std::uint8_t> Build(
      const std::function<void(StoredBlockWriter&, const EntityResourceLayout&)>& damage = {}) const;

  /// A resource of `positions` position sets, one stream of the other vertex
  /// types, one index list of 6 indices, 4 vertices and one draw node.
  static EntityResourceBuilder Simple(std::uint32_t positions = 1);

  /// The block of a mesh of one quad, seen from both sides, with its
  /// `corners` in turn and `normal` at each, drawn by the material at
  /// definition index `material` of its package: one draw node boxing the
  /// corners, one run of four triangles. The vertices' own colour is half
  /// white, which the pixel stage doubles.
  static std::vector<std::uint8_t> Quad(const std::array<QyVector3, 4>& corners, const QyVector3& normal,
                                        std::int32_t material);
  /// `Quad` skinned: each corner wholly on the palette entry `entries[i]`,
  /// the draw node's palette `palette` (entry to bone).
  static std::vector<std::uint8_t> SkinnedQuad(const std::array<QyVector3, 4>& corners,
                                               const QyVector3& normal, std::int32_t material,
                                               const std::array<std::uint8_t, 4>& entries,
                                               const std::vector<std::uint8_t>& palette);

 private:
  void Write(StoredBlockWriter& writer, std::uint32_t base, EntityResourceLayout& layout) const;

  std::uint16_t m_flags = 0;
  std::uint32_t m_vertices = 0;
  std::uint32_t m_indices = 0;
  std::uint32_t m_streams[7] = {};
  std::vector<std::uint8_t> m_streamData[7];
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::uint8_t>> m_moreStreamData;
  std::uint32_t m_morphFirst = 0;
  std::uint32_t m_morphCount = 0;
  QyVector3 m_boxMin{-1.0f, -1.0f, -1.0f};
  QyVector3 m_boxMax{1.0f, 1.0f, 1.0f};
  std::vector<EntityNodeSpec> m_nodes;
  std::vector<EntityResourceBuilder> m_chain;

  // The quad's mesh (`Quad`), for the skinned form to add to.
  static EntityResourceBuilder QuadMesh(const std::array<QyVector3, 4>& corners, const QyVector3& normal,
                                        std::int32_t material);
};

/// The chunk header of an entity definition ("QEDH", 240 bytes) named
/// `name`, under the header at `parentIndex` (-1: top level): an identity
/// transform, no animator channel, no resource.
DataPackageBuilder::Chunk EntityHeaderChunk(const std::string& name, std::int32_t parentIndex = -1);

/// `EntityHeaderChunk` of an entity whose instances are enabled, shown,
/// drawn and updated.
DataPackageBuilder::Chunk DrawnEntityHeaderChunk(const std::string& name, std::int32_t parentIndex = -1);
