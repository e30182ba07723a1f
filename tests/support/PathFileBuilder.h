#pragma once
// Builds A* path files (".path") in tests, benchmarks and fuzz seeds.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// Lays out a path file: version, node count, the node records, then any
/// trailer bytes. Every field can be given a value other than the true one
/// (a stored count, name length or link count), and the file cut short, to
/// make malformed files.
class PathFileBuilder {
 public:
  struct Node {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float extentA = 1.0f;
    float extentB = 1.0f;
    /// Written only for versions above 3.
    float costScale = 1.0f;
    std::string name;
    std::vector<std::uint32_t> links;
    /// The name length stored in place of the name's size.
    std::optional<std::uint32_t> storedNameLength;
    /// The three upper bytes of the link count word (low byte is the count).
    std::uint32_t linkCountHighBytes = 0;
  };

  explicit PathFileBuilder(std::uint32_t version = 4) : m_version(version) {}

  /// Appends a node at (x, y, z) with the given name and links.
  PathFileBuilder& AddNode(float x, float y, float z, const std::string& name,
                           const std::vector<std::uint32_t>& links = {});
  /// Appends a node given in full.
  PathFileBuilder& AddNode(const Node& node);
  /// The node appended last, to change its fields.
  Node& Last() { return m_nodes.back(); }
  /// Stores this node count in place of the true one.
  PathFileBuilder& StoredNodeCount(std::uint32_t count);
  /// Appends bytes after the nodes.
  PathFileBuilder& Trailer(const std::vector<std::uint8_t>& bytes);
  /// One entry of a flight path file's block of interesting positions.
  struct InterestingPosition {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float inner = 1.0f;
    float outer = 2.0f;
    /// Written only from block version 1.
    std::int32_t id = 0;
  };
  /// Appends a flight path block to the trailer: the entry count, or with a
  /// version -1, the version and the count; then the entries. `storedCount`
  /// replaces the true count.
  PathFileBuilder& FlyBlock(const std::vector<InterestingPosition>& entries,
                            std::optional<std::int32_t> version = std::nullopt,
                            std::optional<std::int32_t> storedCount = std::nullopt);
  /// Drops the last `bytes` bytes of the file.
  PathFileBuilder& CutShort(std::size_t bytes);

  std::vector<std::uint8_t> Bytes() const;

  /// A grid of `columns` x `rows` nodes one unit apart in x and z, each linked
  /// to its neighbours left, right, front and back; node r * columns + c is
  /// named "n<r>_<c>" and has the cost scale `costScale(index)` (1 by default).
  static PathFileBuilder Grid(std::uint32_t columns, std::uint32_t rows,
                              float (*costScale)(std::uint32_t) = nullptr);

 private:
  std::uint32_t m_version;
  std::vector<Node> m_nodes;
  std::optional<std::uint32_t> m_storedCount;
  std::vector<std::uint8_t> m_trailer;
  std::size_t m_cut = 0;
};
