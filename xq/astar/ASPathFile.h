#pragma once
// The reader of A* path files: the graph of path nodes that the tools export
// for each set (walking paths ".path" and flight paths "_fly.path").

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "xq/maths/XQVector3.h"

class QyByteReader;

/// The nodes of one path file, decoded into memory.
///
/// File layout (little-endian; the reader keeps a running byte offset, its
/// index):
///
///   u32      version          3 or more
///   u32      node count
///   per node:
///     3 x f32  x, y, z        y is raised by the caller's height offset
///     f32      extent A
///     f32      extent B
///     f32      cost scale     only when the version is above 3 (else 1.0)
///     u32      name length L
///     L bytes  name           the text up to its first zero byte
///     4 bytes  link count     only the low byte counts (0..255)
///     u32 x    links          node indices, each below the node count
///   trailer                   read by the caller's trailer callback, if any
///
/// The whole file must be consumed. A refused file leaves no node, and the
/// reason (with its byte offset) goes to the debug output.
class ASPathFile {
 public:
  /// Characters kept of a node's name, without the terminator: a longer name
  /// keeps its first 255 and the rest of its bytes are skipped.
  static constexpr std::size_t kMaxNameLength = 255;

  /// One path node.
  class Node {
   public:
    XQVector3 m_position{};
    /// The name, zero-terminated, at most `kMaxNameLength` characters.
    char m_name[kMaxNameLength + 1] = {};
    float m_extentB = 0.0f;
    float m_extentA = 0.0f;
    float m_costScale = 1.0f;
    /// The number of links (0..255).
    std::int32_t m_nLinks = 0;
    /// Indices of the nodes this node connects to, each below the file's
    /// node count; repeated values are kept as the file gives them.
    std::vector<std::int32_t> m_links;

    /// Link `i`. Asserts "i >= 0 && i < m_nLinks"; -1 when the reporter returns.
    std::int32_t GetLink(std::int32_t i) const;
    std::int32_t GetNumLinks() const { return m_nLinks; }
    const char* GetName() const { return m_name; }
  };

  /// Reads what follows the nodes. It is given the whole file and the index
  /// just past the last node, and moves the index past the bytes it reads.
  /// The file is refused unless the index then stands exactly at the file's
  /// end, so a callback that cannot read its block leaves the index short of
  /// the end (or past it).
  using TrailerCallback = std::function<void(const QyByteReader& data, std::size_t& index)>;

  ASPathFile() = default;

  /// Reads the file in `data` (`fileSize` bytes, not kept), replacing the
  /// nodes held before. Every node's y is raised by `heightOffset`. After the
  /// nodes, `trailer` (when given) reads the rest. Returns the number of bytes
  /// read, which is the file size; 0 when the file is refused: a version
  /// below 3, a file cut short, a node count the file cannot hold, a name
  /// beyond the data, a link at or beyond the node count, or bytes left over.
  std::size_t Load(const std::uint8_t* data, std::size_t fileSize, float heightOffset,
                   const TrailerCallback& trailer = {});

  /// Node `i`. Asserts "i >= 0 && i < m_nNodes"; null when the reporter returns.
  const Node* GetNode(std::int32_t i) const;
  std::int32_t GetNumNodes() const { return m_nNodes; }

  /// Drops every node.
  void Clear();

 private:
  std::vector<Node> m_nodes;
  std::int32_t m_nNodes = 0;
};
