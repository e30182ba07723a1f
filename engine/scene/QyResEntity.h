#pragma once
// The entity resource: a mesh's vertex streams and index lists with their
// device buffers, decoded from a data package's 344-byte block or built at
// run time.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/draw/QyMeshPart.h"
#include "engine/draw/QyRenderStreamRegistry.h"
#include "engine/scene/QyResEntityBase.h"

class QyByteReader;

/// The entity resource (class tag "QMER"). Its streams come in seven types,
/// in this order: 0 positions (16 bytes a vertex), 1 normals (16), 2 colours
/// (4), 3 texture coordinates (8), 4 index lists (2 bytes an index), 5 blend
/// indices (4), 6 blend weights (16). Position streams after the first are
/// morph targets.
///
/// A stored block is checked whole when it is decoded: draw nodes, groups
/// and primitive lists inside the block, sibling and child indices in range
/// and each node reached once, primitive lists ending without revisiting,
/// every stream and index list (count times element size) inside the block,
/// each draw node's bone palette (a pointer at the node's offset 76, its
/// entry count at 80, one bone index a byte) inside the block, each chained
/// part's 344 bytes inside and reached once. A block failing
/// any check is refused (logged by name) and draws nothing.
///
/// PostCreate creates one device buffer per stream and index list (dynamic,
/// in the default pool and listed in the render-stream registry, with flag
/// 0x800); OnRelease releases them. Main thread only.
class QyResEntity : public QyResEntityBase {
 public:
  enum StreamType : std::uint32_t {
    POSITIONS = 0,
    NORMALS = 1,
    COLOURS = 2,
    TEXCOORDS = 3,
    INDICES = 4,
    BLEND_INDICES = 5,
    BLEND_WEIGHTS = 6,
    STREAM_TYPES = 7,
  };
  /// Bytes per element of each type.
  static constexpr std::uint32_t ELEMENT_SIZES[STREAM_TYPES] = {16, 16, 4, 8, 2, 4, 16};
  /// Size of the stored form of one part.
  static constexpr std::uint32_t STORED_PART_SIZE = 344;

  /// An object with the identity of its class's descriptor.
  QyResEntity();
  ~QyResEntity() override;

  QY_DECLARE_CLASS(QyResEntity);

  /// Decodes the stored block (the first part and every chained part).
  bool LoadStoredFields() override;
  /// Copies the bounds into an owning area definition (part 0), sets up the
  /// next part and runs its PostCreate, creates the device buffers, resolves
  /// the primitives' materials of a loaded resource, counts the resource
  /// live. 1.
  int PostCreate() override;
  /// The next part's OnRelease, device buffers and stream holders released,
  /// material references of a loaded resource released, the live count
  /// decreased, then the node's release.
  void OnRelease() override;

  std::uint32_t GetStreamCount(std::uint32_t type) const override;
  std::uint32_t GetVertexCount() const override { return m_uiVertexCount; }
  std::uint32_t GetIndexCount() const { return m_uiIndexCount; }

  /// The bytes of stream `index` of `type` (empty beyond the count).
  std::span<const std::uint8_t> GetStreamData(std::uint32_t type, std::uint32_t index) const;
  /// Writable bytes of a stream made at run time (empty for a loaded one).
  std::span<std::uint8_t> GetWritableStreamData(std::uint32_t type, std::uint32_t index);
  /// The device streams the section draw binds.
  const QyRenderStreamSet& GetStreamSet() const { return m_StreamSet; }
  /// The device holder of stream `index` of `type`, or null.
  QyD3dRenderStream* GetHolder(std::uint32_t type, std::uint32_t index) const;

  // --- Runtime geometry -------------------------------------------------------------------

  void SetVertexCount(std::uint32_t count) { m_uiVertexCount = count; }
  void SetIndexCount(std::uint32_t count) { m_uiIndexCount = count; }
  /// `count` zeroed streams of `type`, each of vertex count (index count for
  /// index lists) elements; replaces the type's streams.
  void AllocateStreams(std::uint32_t type, std::uint32_t count);

  // --- Device buffers ---------------------------------------------------------------------

  /// Creates (when the holder has none) and fills a vertex buffer of `count`
  /// elements of `elementSize` bytes from `data`.
  void CreateVertexBuffer(QyD3dRenderStream& holder, const void* data, std::uint32_t elementSize,
                          std::uint32_t count);
  /// As `CreateVertexBuffer` for an index buffer.
  void CreateIndexBuffer(QyD3dIndexRenderStream& holder, const void* data, std::uint32_t elementSize,
                         std::uint32_t count);
  /// Rewrites elements `first` .. `first + count - 1` (discarding when the
  /// resource is dynamic); nothing for a holder without buffer or a range
  /// beyond it.
  void UpdateStreamRange(QyD3dRenderStream& holder, const void* data, std::uint32_t elementSize,
                         std::uint32_t first, std::uint32_t count, bool discard = false);
  /// Rewrites elements 0 .. `vertices - 1` of every vertex stream holding a
  /// buffer and 0 .. `indices - 1` of every index list.
  void FillRenderStreams(std::uint32_t vertices, std::uint32_t indices);

  /// Number of entity resources whose PostCreate ran and whose release has
  /// not.
  static std::uint32_t GetLiveCount();

 protected:
  const QyRenderStreamSet* GetRenderStreamSet() const override { return &m_StreamSet; }

 private:
  // Decodes one part at `base` of the stored block; `parts` holds the parts
  // decoded so far, so that none is reached twice.
  bool DecodePart(const QyByteReader& bytes, std::uint32_t base, std::vector<std::uint32_t>& parts);
  // A chained part: decoded from `first`'s block through its fix-up table.
  bool DecodeChained(const QyResEntity& first, const QyByteReader& bytes, std::uint32_t base,
                     std::vector<std::uint32_t>& parts);
  // The target of a pointer field of the block being decoded.
  std::optional<std::uint32_t> StoredTarget(std::uint32_t fieldOffset) const;
  void CreateDeviceStreams();
  void ReleaseDeviceStreams();

  std::vector<std::vector<std::uint8_t>> m_aStreams[STREAM_TYPES];
  std::uint32_t m_uiVertexCount = 0;
  std::uint32_t m_uiIndexCount = 0;
  std::uint32_t m_uiWord284 = 0;
  std::vector<std::unique_ptr<QyD3dRenderStream>> m_aHolders[STREAM_TYPES];
  QyRenderStreamSet m_StreamSet;
  /// A part decoded from a loaded block (materials are resolved and
  /// released), whether or not it is the block's own object.
  bool m_bImageResident = false;
  bool m_bLive = false;
  // While a chained part decodes: the part whose block it lies in.
  const QyResEntity* m_pFixups = nullptr;
};
