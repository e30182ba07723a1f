#include "xq/astar/ASPathFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <span>

#include "engine/common/QyByteReader.h"
#include "xq/util/XQDebugLine.h"
#include "xq/util/XQFatalError.h"

namespace {

// The smallest node record: five floats, the name length and the link count;
// a version above 3 adds the cost scale.
constexpr std::size_t kMinNodeSize = 5 * 4 + 4 + 4;

// The one way a refusal is reported: the reason and where it was met. Gives
// the load's result for a refused file, 0.
std::size_t Refuse(const char* reason, std::size_t index) {
  char line[160];
  std::snprintf(line, sizeof line, "ASPathFile::Load(): %s at byte %zu; the file is refused.\n", reason,
                index);
  XQDebugLine(line);
  return 0;
}

}  // namespace

std::int32_t ASPathFile::Node::GetLink(std::int32_t i) const {
  XQ_ASSERT(i >= 0 && i < m_nLinks);
  if (i < 0 || i >= m_nLinks) return -1;
  return m_links[static_cast<std::size_t>(i)];
}

const ASPathFile::Node* ASPathFile::GetNode(std::int32_t i) const {
  XQ_ASSERT(i >= 0 && i < m_nNodes);
  if (i < 0 || i >= m_nNodes) return nullptr;
  return &m_nodes[static_cast<std::size_t>(i)];
}

void ASPathFile::Clear() {
  m_nodes.clear();
  m_nNodes = 0;
}

std::size_t ASPathFile::Load(const std::uint8_t* data, std::size_t fileSize, float heightOffset,
                             const TrailerCallback& trailer) {
  Clear();
  const QyByteReader r(data ? std::span<const std::uint8_t>(data, fileSize)
                            : std::span<const std::uint8_t>());
  std::size_t index = 0;

  const auto version = r.ReadU32LE(index);
  if (!version) return Refuse("the file ends before its version", index);
  if (*version < 3) return Refuse("the version is below 3", index);
  index += 4;
  const bool hasCostScale = *version > 3;

  const auto count = r.ReadU32LE(index);
  if (!count) return Refuse("the file ends before its node count", index);
  index += 4;
  // The count is checked against what the rest of the file can hold before
  // anything is allocated for it.
  const std::size_t minNode = kMinNodeSize + (hasCostScale ? 4 : 0);
  if (*count > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()) ||
      *count > (r.Size() - index) / minNode)
    return Refuse("the node count is more than the file can hold", index - 4);

  std::vector<Node> nodes(*count);
  for (Node& node : nodes) {
    float fields[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    const int floats = hasCostScale ? 6 : 5;
    for (int f = 0; f < floats; ++f) {
      const auto value = r.ReadF32LE(index);
      if (!value) return Refuse("the file ends inside a node", index);
      fields[f] = *value;
      index += 4;
    }
    node.m_position = XQVector3(fields[0], fields[1] + heightOffset, fields[2]);
    node.m_extentA = fields[3];
    node.m_extentB = fields[4];
    node.m_costScale = fields[5];

    const auto nameLength = r.ReadU32LE(index);
    if (!nameLength) return Refuse("the file ends before a node's name length", index);
    index += 4;
    const auto name = r.ReadSpan(index, *nameLength);
    if (!name) return Refuse("a node's name runs past the end of the file", index - 4);
    index += *nameLength;
    const std::size_t kept = std::min(name->size(), kMaxNameLength);
    const auto* first = name->data();
    const auto* zero = kept ? static_cast<const std::uint8_t*>(std::memchr(first, 0, kept)) : nullptr;
    const std::size_t length = zero ? static_cast<std::size_t>(zero - first) : kept;
    if (length) std::memcpy(node.m_name, first, length);
    node.m_name[length] = '\0';

    // Only the low byte of the link count is read; the other three are skipped.
    const auto links = r.ReadU8(index);
    if (!links || !r.Has(index, 4)) return Refuse("the file ends before a node's link count", index);
    index += 4;
    node.m_nLinks = *links;
    if (!r.Has(index, std::size_t{*links} * 4)) return Refuse("the file ends inside a node's links", index);
    node.m_links.resize(*links);
    for (std::int32_t& link : node.m_links) {
      const std::uint32_t value = *r.ReadU32LE(index);
      if (value >= *count) return Refuse("a link names a node beyond the node count", index);
      link = static_cast<std::int32_t>(value);
      index += 4;
    }
  }

  if (trailer) {
    trailer(r, index);
  }
  // Leftover bytes are damaged data, not a fault of the program: refused.
  if (index != fileSize) {
    return Refuse(index < fileSize ? "bytes are left over after the last node"
                                   : "the trailer was read past the end",
                  index),
           0;
  }
  m_nodes = std::move(nodes);
  m_nNodes = static_cast<std::int32_t>(*count);
  return index;
}
